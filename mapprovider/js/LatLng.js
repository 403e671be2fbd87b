/*
 * google.maps.LatLng: a geographic position in degrees.
 *
 * new LatLng(lat, lng, noWrap) or new LatLng({lat, lng}, noWrap). Unless noWrap is true the
 * latitude is clamped to [-90, 90] and the longitude wrapped into [-180, 180] (-190 becomes
 * 170; 180 stays 180).
 */

maps.LatLng = function (lat, lng, noWrap) {
	if (lat && typeof lat === 'object') {
		noWrap = lng;
		lng = typeof lat.lng === 'function' ? lat.lng() : lat.lng;
		lat = typeof lat.lat === 'function' ? lat.lat() : lat.lat;
	}
	lat = Number(lat);
	lng = Number(lng);
	if (!noWrap) {
		lat = clampLatitude(lat);
		lng = wrapLongitude(lng);
	}
	this.lat_ = lat;
	this.lng_ = lng;
};

maps.LatLng.prototype = {
	constructor: maps.LatLng,

	lat: function () {
		return this.lat_;
	},

	lng: function () {
		return this.lng_;
	},

	equals: function (other) {
		return !!other && other.lat() === this.lat_ && other.lng() === this.lng_;
	},

	// "(lat, lng)" with the script's default number text, e.g. "(44.8084, -0.596805)".
	toString: function () {
		return '(' + this.lat_ + ', ' + this.lng_ + ')';
	},

	// "lat,lng" rounded to `precision` decimals (default 6).
	toUrlValue: function (precision) {
		var f = Math.pow(10, precision === undefined ? 6 : precision);
		return Math.round(this.lat_ * f) / f + ',' + Math.round(this.lng_ * f) / f;
	},

	toJSON: function () {
		return {lat: this.lat_, lng: this.lng_};
	}
};

// A LatLng of a LatLng or of a {lat, lng} literal.
function toLatLng(value) {
	return value instanceof maps.LatLng ? value : new maps.LatLng(value);
}
