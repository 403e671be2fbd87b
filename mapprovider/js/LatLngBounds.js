/*
 * google.maps.LatLngBounds: a rectangle in latitude and longitude.
 *
 * new LatLngBounds() is empty; new LatLngBounds(sw, ne) spans from the south-west to the
 * north-east corner. A west edge east of the east edge (sw.lng() > ne.lng()) means the
 * rectangle crosses the 180th meridian.
 *
 * extend() grows the rectangle to the smallest one that holds the point without crossing the
 * 180th meridian (unless it crosses it already), so that bounds built from a set of places
 * always lie on the one world from -180 to 180 that pixel conversions and the view box use.
 */

maps.LatLngBounds = function (sw, ne) {
	// empty: south above north, west at 180 and east at -180
	this.south_ = 1;
	this.north_ = -1;
	this.west_ = 180;
	this.east_ = -180;
	if (sw) {
		sw = toLatLng(sw);
		ne = ne ? toLatLng(ne) : sw;
		this.south_ = sw.lat();
		this.north_ = ne.lat();
		this.west_ = sw.lng();
		this.east_ = ne.lng();
		if (this.west_ === 180 && this.east_ !== 180) {
			this.west_ = -180;
		}
		if (this.east_ === -180 && this.west_ !== -180) {
			this.east_ = 180;
		}
	}
};

maps.LatLngBounds.prototype = {
	constructor: maps.LatLngBounds,

	isEmpty: function () {
		return this.south_ > this.north_ || this.lngEmpty_();
	},

	lngEmpty_: function () {
		return this.west_ === 180 && this.east_ === -180;
	},

	crossesAntimeridian_: function () {
		return !this.lngEmpty_() && this.west_ > this.east_;
	},

	// The longitude span in degrees, 0 to 360.
	lngSpan_: function () {
		if (this.lngEmpty_()) {
			return 0;
		}
		return this.crossesAntimeridian_() ? this.east_ + 360 - this.west_ : this.east_ - this.west_;
	},

	containsLng_: function (lng) {
		if (this.lngEmpty_()) {
			return false;
		}
		return this.crossesAntimeridian_() ? (lng >= this.west_ || lng <= this.east_)
		                                   : (lng >= this.west_ && lng <= this.east_);
	},

	extend: function (point) {
		point = toLatLng(point);
		var lat = point.lat(), lng = point.lng();
		if (this.isEmpty()) {
			this.south_ = this.north_ = lat;
			this.west_ = this.east_ = lng;
			return this;
		}
		this.south_ = Math.min(this.south_, lat);
		this.north_ = Math.max(this.north_, lat);
		if (!this.containsLng_(lng)) {
			if (!this.crossesAntimeridian_()) {
				if (lng < this.west_) {
					this.west_ = lng;
				} else {
					this.east_ = lng;
				}
			} else if ((this.west_ - lng + 360) % 360 < (lng - this.east_ + 360) % 360) {
				this.west_ = lng;
			} else {
				this.east_ = lng;
			}
		}
		return this;
	},

	union: function (other) {
		if (other && !other.isEmpty()) {
			if (this.isEmpty()) {
				this.south_ = other.south_;
				this.north_ = other.north_;
				this.west_ = other.west_;
				this.east_ = other.east_;
			} else {
				this.extend(other.getSouthWest());
				this.extend(other.getNorthEast());
			}
		}
		return this;
	},

	contains: function (point) {
		point = toLatLng(point);
		var lat = point.lat();
		return !this.isEmpty() && lat >= this.south_ && lat <= this.north_ && this.containsLng_(point.lng());
	},

	equals: function (other) {
		return !!other && this.getSouthWest().equals(other.getSouthWest()) &&
		       this.getNorthEast().equals(other.getNorthEast());
	},

	// The middle: the mean latitude and the longitude halfway from the west to the east edge.
	getCenter: function () {
		return new maps.LatLng((this.south_ + this.north_) / 2, this.west_ + this.lngSpan_() / 2);
	},

	getSouthWest: function () {
		return new maps.LatLng(this.south_, this.west_, true);
	},

	getNorthEast: function () {
		return new maps.LatLng(this.north_, this.east_, true);
	},

	toSpan: function () {
		return new maps.LatLng(this.isEmpty() ? 0 : this.north_ - this.south_, this.lngSpan_(), true);
	},

	toJSON: function () {
		return {south: this.south_, west: this.west_, north: this.north_, east: this.east_};
	},

	// "((south, west), (north, east))".
	toString: function () {
		return '(' + this.getSouthWest().toString() + ', ' + this.getNorthEast().toString() + ')';
	}
};
