/*
 * google.maps.MapCanvasProjection: the pixel conversions of a map at its current centre and
 * zoom, exact Web Mercator. Container pixels have their origin at the top-left corner of the
 * map's element; div pixels are those of the overlay panes, which move with the map when it is
 * panned. Given by OverlayView.getProjection().
 */

maps.MapCanvasProjection = function (map) {
	this.map_ = map;
};

maps.MapCanvasProjection.prototype = {
	constructor: maps.MapCanvasProjection,

	// The world pixel at the container's top-left corner.
	origin_: function () {
		var m = this.map_;
		m.checkSize_();
		var c = WebMercator.project(m.center_.lat, m.center_.lng, m.zoom_);
		return {x: c.x - m.size_.x / 2, y: c.y - m.size_.y / 2};
	},

	// Where the overlay panes' origin lies in container pixels.
	paneOffset_: function () {
		var pos = this.map_.leaflet_.containerPointToLayerPoint([0, 0]);
		return {x: -pos.x, y: -pos.y};
	},

	fromLatLngToContainerPixel: function (latLng) {
		latLng = toLatLng(latLng);
		var o = this.origin_(),
		    p = WebMercator.project(latLng.lat(), latLng.lng(), this.map_.zoom_);
		return new maps.Point(p.x - o.x, p.y - o.y);
	},

	// The position at a container pixel; its longitude is wrapped unless noWrap is true.
	fromContainerPixelToLatLng: function (pixel, noWrap) {
		var o = this.origin_(),
		    p = WebMercator.unproject(o.x + Number(pixel.x), o.y + Number(pixel.y), this.map_.zoom_);
		return new maps.LatLng(p.lat, p.lng, noWrap);
	},

	fromLatLngToDivPixel: function (latLng) {
		var p = this.fromLatLngToContainerPixel(latLng),
		    offset = this.paneOffset_();
		return new maps.Point(p.x - offset.x, p.y - offset.y);
	},

	fromDivPixelToLatLng: function (pixel, noWrap) {
		var offset = this.paneOffset_();
		return this.fromContainerPixelToLatLng(new maps.Point(Number(pixel.x) + offset.x, Number(pixel.y) + offset.y), noWrap);
	},

	// The width of the world in pixels at the current zoom: 256 * 2^zoom.
	getWorldWidth: function () {
		return WebMercator.worldWidth(this.map_.zoom_);
	}
};
