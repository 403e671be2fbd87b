/*
 * google.maps.OverlayView: the base of objects drawn over a map. A subclass overrides onAdd
 * (put its elements into getPanes()), draw (place them with getProjection()) and onRemove.
 *
 * setMap(map) attaches it: getProjection() answers at once, so that the projection can be used
 * right after the call; onAdd and then draw run from the event loop, as they do for a map that
 * is still getting ready, and draw runs again whenever the map's view changes.
 * setMap(null) detaches it and calls onRemove.
 */

maps.OverlayView = function () {};

maps.OverlayView.prototype = {
	constructor: maps.OverlayView,

	onAdd: function () {},
	draw: function () {},
	onRemove: function () {},

	getMap: function () {
		return this.map_ || null;
	},

	setMap: function (map) {
		map = map || null;
		if (map === this.getMap()) {
			return;
		}
		if (this.map_) {
			var old = this.map_;
			old.removeOverlay_(this);
			this.map_ = null;
			this.projection_ = null;
			if (this.added_) {
				this.added_ = false;
				this.onRemove();
			}
		}
		if (!map) {
			return;
		}
		this.map_ = map;
		this.projection_ = new maps.MapCanvasProjection(map);
		map.addOverlay_(this);
		var self = this;
		later(function () {
			if (self.map_ === map && !self.added_) {
				self.added_ = true;
				self.onAdd();
				self.draw();
			}
		});
	},

	getProjection: function () {
		return this.projection_ || null;
	},

	// The overlay panes, elements that move with the map: mapPane lowest, floatPane highest.
	getPanes: function () {
		if (!this.map_) {
			return null;
		}
		var lf = this.map_.leaflet_, panes = {};
		var names = ['mapPane', 'overlayLayer', 'overlayShadow', 'markerLayer', 'overlayImage',
		             'floatShadow', 'overlayMouseTarget', 'floatPane'];
		for (var i = 0; i < names.length; i++) {
			var name = 'google-' + names[i];
			panes[names[i]] = lf.getPane(name) || lf.createPane(name);
			panes[names[i]].style.zIndex = 410 + i * 10;
		}
		return panes;
	}
};
