/*
 * google.maps.Map: a map that fills an element, drawn by a Leaflet map of tiles.
 *
 * new Map(div, options). Options (defaults):
 *   center                 LatLng or {lat, lng}   (0, 0)
 *   zoom                   integer level 0..20    0
 *   mapTypeId              a MapTypeId            ROADMAP
 *   disableDefaultUI       no controls unless asked for one by one   false
 *   zoomControl            +/- buttons            true unless disableDefaultUI
 *   mapTypeControl         the map type chooser   true unless disableDefaultUI
 *   mapTypeControlOptions  {style: a MapTypeControlStyle}            {style: DEFAULT}
 *
 * The map keeps its own exact centre and integer zoom, and every conversion (getBounds,
 * fitBounds, the overlay projection) is computed from them, so that calls made one after the
 * other from outside the page see each other's effect at once. The Leaflet map follows them
 * without animation; as it places tiles on whole pixels, what it draws lies within half a
 * pixel of the exact centre. Moves the user makes in the page (drag, wheel, keys, double
 * click, the controls) are taken back from Leaflet.
 *
 * The map follows its element's size: it looks at the size on every call and on window resize,
 * and keeps its centre when the size changes.
 *
 * With online tiles, the provider's attribution text (provider.attribution) is shown at the
 * lower right, as plain text, below the other controls there.
 */

maps.Map = function (div, options) {
	options = options || {};
	this.div_ = div;
	this.overlays_ = [];
	this.internal_ = 0;

	var center = options.center ? toLatLng(options.center) : new maps.LatLng(0, 0);
	this.zoom_ = Map_limitZoom(options.zoom === undefined ? 0 : options.zoom, 0);
	this.center_ = Map_limitCenter(center.lat(), center.lng());
	this.mapTypeId_ = isMapTypeId(options.mapTypeId) ? options.mapTypeId : maps.MapTypeId.ROADMAP;

	if (window.getComputedStyle && window.getComputedStyle(div).position === 'static') {
		div.style.position = 'relative';
	}
	div.style.overflow = 'hidden';
	var container = this.container_ = document.createElement('div');
	container.style.cssText = 'position:absolute;left:0;top:0;width:100%;height:100%;background:#e5e3df;';
	div.appendChild(container);
	this.size_ = {x: container.clientWidth, y: container.clientHeight};

	this.leaflet_ = L.map(container, {
		center: [this.center_.lat, this.center_.lng],
		zoom: this.zoom_,
		minZoom: 0,
		maxZoom: 20,
		zoomSnap: 1,
		zoomDelta: 1,
		zoomControl: false,
		attributionControl: false,
		zoomAnimation: false,
		fadeAnimation: false,
		markerZoomAnimation: false,
		inertia: false,
		trackResize: false,
		boxZoom: false
	});

	this.layers_ = {};
	this.layers_[this.mapTypeId_] = this.tileLayer_(this.mapTypeId_).addTo(this.leaflet_);
	this.controls_ = [];
	this.setOptions_(options, true);
	if (provider.attribution) {
		this.attribution_ = Map_attributionControl(provider.attribution).addTo(this.leaflet_);
	}

	var self = this;
	this.leaflet_.on('move zoom viewreset', function () {
		if (!self.internal_) {
			self.takeViewFromLeaflet_();
		}
	});
	this.leaflet_.on('moveend zoomend', function () {
		if (!self.internal_) {
			self.drawOverlays_();
		}
	});
	this.onWindowResize_ = function () {
		self.checkSize_();
	};
	window.addEventListener('resize', this.onWindowResize_, false);
	this.showView_();
};

// A control at the lower right that shows `text` as it is: textContent, so that no part of it
// is read as markup.
function Map_attributionControl(text) {
	var Control = L.Control.extend({
		options: {position: 'bottomright'},
		onAdd: function () {
			var div = L.DomUtil.create('div', 'leaflet-control-attribution');
			div.className += ' gm-attribution';
			div.textContent = text;
			return div;
		}
	});
	return new Control();
}

// An integer level in [0, 20]; `current` for a value that is not a number.
function Map_limitZoom(zoom, current) {
	zoom = Number(zoom);
	if (zoom !== zoom) {
		return current;
	}
	return Math.max(0, Math.min(20, Math.round(zoom)));
}

// The centre kept by the map: latitude within the square world, longitude wrapped.
function Map_limitCenter(lat, lng) {
	var max = WebMercator.MAX_LATITUDE;
	return {
		lat: lat !== lat ? 0 : Math.max(-max, Math.min(max, lat)),
		lng: lng !== lng ? 0 : wrapLongitude(lng)
	};
}

maps.Map.prototype = {
	constructor: maps.Map,

	getDiv: function () {
		return this.div_;
	},

	getCenter: function () {
		this.checkSize_();
		return new maps.LatLng(this.center_.lat, this.center_.lng);
	},

	setCenter: function (latLng) {
		if (!latLng) {
			return;
		}
		latLng = toLatLng(latLng);
		this.setView_(latLng.lat(), latLng.lng(), this.zoom_);
	},

	panTo: function (latLng) {
		this.setCenter(latLng);
	},

	getZoom: function () {
		return this.zoom_;
	},

	setZoom: function (zoom) {
		this.setView_(this.center_.lat, this.center_.lng, Map_limitZoom(zoom, this.zoom_));
	},

	// Moves the centre dx pixels to the right and dy pixels down, at once.
	panBy: function (dx, dy) {
		dx = Number(dx) || 0;
		dy = Number(dy) || 0;
		var c = WebMercator.project(this.center_.lat, this.center_.lng, this.zoom_),
		    p = WebMercator.unproject(c.x + dx, c.y + dy, this.zoom_);
		this.setView_(p.lat, p.lng, this.zoom_);
	},

	// Shows the bounds at the largest integer zoom at which they fit in the element, centred
	// on them. `padding` (pixels, a number or {left, right, top, bottom}) is kept free.
	fitBounds: function (bounds, padding) {
		if (bounds && !(bounds instanceof maps.LatLngBounds) && typeof bounds.south === 'number') {
			// a {south, west, north, east} literal
			bounds = new maps.LatLngBounds(new maps.LatLng(bounds.south, bounds.west),
			                               new maps.LatLng(bounds.north, bounds.east));
		}
		if (!(bounds instanceof maps.LatLngBounds) || bounds.isEmpty()) {
			return;
		}
		this.checkSize_();
		var pad = typeof padding === 'number' ? {left: padding, right: padding, top: padding, bottom: padding}
		                                       : (padding || {});
		var width = this.size_.x - (pad.left || 0) - (pad.right || 0),
		    height = this.size_.y - (pad.top || 0) - (pad.bottom || 0),
		    north = WebMercator.project(bounds.north_, 0, 0).y,
		    south = WebMercator.project(bounds.south_, 0, 0).y,
		    spanX = bounds.lngSpan_() / 360 * WebMercator.TILE_SIZE,
		    spanY = south - north,
		    zoom = 0;
		for (var z = 20; z >= 0; z--) {
			var f = Math.pow(2, z);
			if (spanX * f <= width + 1e-9 && spanY * f <= height + 1e-9) {
				zoom = z;
				break;
			}
		}
		var middle = WebMercator.unproject(0, (north + south) / 2, 0);
		// the centre of the padded area sits at the element's centre shifted by the padding
		var c = WebMercator.project(middle.lat, bounds.west_ + bounds.lngSpan_() / 2, zoom),
		    shiftX = ((pad.right || 0) - (pad.left || 0)) / 2,
		    shiftY = ((pad.bottom || 0) - (pad.top || 0)) / 2,
		    p = WebMercator.unproject(c.x + shiftX, c.y + shiftY, zoom);
		this.setView_(p.lat, p.lng, zoom);
	},

	// What the element shows: south-west and north-east corners. The longitudes span the whole
	// world when the element is wider than it; the west edge lies east of the east edge when
	// the view crosses the 180th meridian.
	getBounds: function () {
		this.checkSize_();
		var z = this.zoom_,
		    c = WebMercator.project(this.center_.lat, this.center_.lng, z),
		    halfX = this.size_.x / 2,
		    halfY = this.size_.y / 2,
		    sw = WebMercator.unproject(c.x - halfX, c.y + halfY, z),
		    ne = WebMercator.unproject(c.x + halfX, c.y - halfY, z),
		    bounds = new maps.LatLngBounds();
		bounds.south_ = sw.lat;
		bounds.north_ = ne.lat;
		if (this.size_.x >= WebMercator.worldWidth(z)) {
			bounds.west_ = -180;
			bounds.east_ = 180;
		} else {
			bounds.west_ = wrapLongitude(sw.lng);
			bounds.east_ = wrapLongitude(ne.lng);
			if (bounds.west_ === 180) {
				bounds.west_ = -180;
			}
			if (bounds.east_ === -180) {
				bounds.east_ = 180;
			}
		}
		return bounds;
	},

	// Whether the tiles of the shown map type have all arrived (or failed): false from the
	// moment the view asks for a tile until the last one is in.
	tilesLoaded: function () {
		var layer = this.layers_[this.mapTypeId_];
		return !layer || !layer.isLoading();
	},

	getMapTypeId: function () {
		return this.mapTypeId_;
	},

	// Switches the tiles to another map type; an unknown id is ignored.
	setMapTypeId: function (id) {
		if (!isMapTypeId(id) || id === this.mapTypeId_) {
			return;
		}
		this.internal_++;
		try {
			this.leaflet_.removeLayer(this.layers_[this.mapTypeId_]);
			if (!this.layers_[id]) {
				this.layers_[id] = this.tileLayer_(id);
			}
			this.layers_[id].addTo(this.leaflet_);
		} finally {
			this.internal_--;
		}
		this.mapTypeId_ = id;
		for (var i = 0; i < this.controls_.length; i++) {
			if (this.controls_[i].update) {
				this.controls_[i].update(id);
			}
		}
	},

	setOptions: function (options) {
		this.setOptions_(options || {}, false);
	},

	// The Mercator projection of the whole world at zoom 0 (256 world pixels).
	getProjection: function () {
		return {
			fromLatLngToPoint: function (latLng) {
				var p = WebMercator.project(latLng.lat(), latLng.lng(), 0);
				return new maps.Point(p.x, p.y);
			},
			fromPointToLatLng: function (point, noWrap) {
				var p = WebMercator.unproject(point.x, point.y, 0);
				return new maps.LatLng(p.lat, p.lng, noWrap);
			}
		};
	},

	setOptions_: function (options, initial) {
		if (!initial) {
			if (options.mapTypeId !== undefined) {
				this.setMapTypeId(options.mapTypeId);
			}
			if (options.center || options.zoom !== undefined) {
				var c = options.center ? toLatLng(options.center) : null;
				this.setView_(c ? c.lat() : this.center_.lat, c ? c.lng() : this.center_.lng,
				              Map_limitZoom(options.zoom === undefined ? this.zoom_ : options.zoom, this.zoom_));
			}
		}
		var ui = {};
		for (var key in {disableDefaultUI: 1, zoomControl: 1, mapTypeControl: 1, mapTypeControlOptions: 1}) {
			ui[key] = options[key] !== undefined ? options[key] : (this.ui_ ? this.ui_[key] : undefined);
		}
		this.ui_ = ui;
		this.showControls_();
	},

	showControls_: function () {
		for (var i = 0; i < this.controls_.length; i++) {
			this.leaflet_.removeControl(this.controls_[i]);
		}
		this.controls_ = [];
		var ui = this.ui_, byDefault = !ui.disableDefaultUI;
		if (ui.zoomControl !== undefined ? ui.zoomControl : byDefault) {
			this.controls_.push(L.control.zoom({position: 'bottomright'}));
		}
		if (ui.mapTypeControl !== undefined ? ui.mapTypeControl : byDefault) {
			var style = ui.mapTypeControlOptions && ui.mapTypeControlOptions.style;
			this.controls_.push(new MapTypeControl(this, style));
		}
		for (var j = 0; j < this.controls_.length; j++) {
			this.controls_[j].addTo(this.leaflet_);
		}
	},

	tileLayer_: function (id) {
		return L.tileLayer(provider.tileUrl, {type: id, tileSize: 256, minZoom: 0, maxZoom: 20, keepBuffer: 2});
	},

	setView_: function (lat, lng, zoom) {
		this.checkSize_();
		this.center_ = Map_limitCenter(lat, lng);
		this.zoom_ = zoom;
		this.showView_();
	},

	// Brings the Leaflet map to the exact centre and zoom, panning by whole pixels when only
	// the centre moved (modulo the world's width: the tiles repeat), so tiles are kept.
	showView_: function () {
		var lf = this.leaflet_;
		this.internal_++;
		try {
			if (lf.getZoom() !== this.zoom_) {
				lf.setView([this.center_.lat, this.center_.lng], this.zoom_, {reset: true});
			} else {
				var w = WebMercator.worldWidth(this.zoom_),
				    target = WebMercator.project(this.center_.lat, this.center_.lng, this.zoom_),
				    shown = this.leafletCenterPixel_(),
				    dx = Math.round(((target.x - shown.x) % w + w + w / 2) % w - w / 2),
				    dy = Math.round(target.y - shown.y);
				if (dx || dy) {
					lf.panBy([dx, dy], {animate: false});
				}
			}
		} finally {
			this.internal_--;
		}
		this.drawOverlays_();
	},

	// The world pixel that Leaflet shows at the element's centre.
	leafletCenterPixel_: function () {
		var lf = this.leaflet_,
		    half = lf.getSize().divideBy(2);
		return lf.containerPointToLayerPoint(half).add(lf.getPixelOrigin());
	},

	takeViewFromLeaflet_: function () {
		var zoom = this.leaflet_.getZoom(),
		    p = this.leafletCenterPixel_(),
		    c = WebMercator.unproject(p.x, p.y, zoom);
		this.zoom_ = Map_limitZoom(zoom, this.zoom_);
		this.center_ = Map_limitCenter(c.lat, c.lng);
	},

	// Takes in a change of the element's size, keeping the centre.
	checkSize_: function () {
		var x = this.container_.clientWidth, y = this.container_.clientHeight;
		if (x === this.size_.x && y === this.size_.y) {
			return;
		}
		this.size_ = {x: x, y: y};
		this.internal_++;
		try {
			this.leaflet_.invalidateSize({pan: false});
		} finally {
			this.internal_--;
		}
		this.showView_();
	},

	addOverlay_: function (overlay) {
		if (this.overlays_.indexOf(overlay) < 0) {
			this.overlays_.push(overlay);
		}
	},

	removeOverlay_: function (overlay) {
		var i = this.overlays_.indexOf(overlay);
		if (i >= 0) {
			this.overlays_.splice(i, 1);
		}
	},

	drawOverlays_: function () {
		var overlays = this.overlays_.slice();
		for (var i = 0; i < overlays.length; i++) {
			if (overlays[i].added_) {
				overlays[i].draw();
			}
		}
	}
};
