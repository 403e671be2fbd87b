/*
 * WebMercator: the projection of the map, in world pixels. At zoom z the world is a square of
 * 256 * 2^z pixels, x growing eastward from longitude -180, y growing southward from latitude
 * MAX_LATITUDE (85.0511287798066, where the square ends).
 */

var WebMercator = {
	TILE_SIZE: 256,
	MAX_LATITUDE: 85.0511287798066,

	worldWidth: function (zoom) {
		return WebMercator.TILE_SIZE * Math.pow(2, zoom);
	},

	// {x, y} world pixels of a latitude and longitude in degrees; latitudes beyond the square
	// are taken at its edge.
	project: function (lat, lng, zoom) {
		var w = WebMercator.worldWidth(zoom),
		    max = WebMercator.MAX_LATITUDE,
		    s = Math.sin(Math.max(-max, Math.min(max, lat)) * Math.PI / 180);
		return {
			x: (lng + 180) / 360 * w,
			y: (0.5 - Math.log((1 + s) / (1 - s)) / (4 * Math.PI)) * w
		};
	},

	// {lat, lng} in degrees of world pixels; the longitude is not wrapped.
	unproject: function (x, y, zoom) {
		var w = WebMercator.worldWidth(zoom),
		    n = Math.PI * (1 - 2 * y / w);
		return {
			lat: Math.atan(0.5 * (Math.exp(n) - Math.exp(-n))) * 180 / Math.PI,
			lng: x / w * 360 - 180
		};
	}
};
