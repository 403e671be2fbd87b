/*
 * MapTypeControl: the map type chooser of a google.maps.Map, a Leaflet control at the top
 * right. DROPDOWN_MENU shows a drop-down list; DEFAULT and HORIZONTAL_BAR a row of buttons.
 */

var MapTypeControl = L.Control.extend({
	options: {
		position: 'topright'
	},

	initialize: function (map, style) {
		this.map_ = map;
		this.style_ = style === maps.MapTypeControlStyle.DROPDOWN_MENU ? 'dropdown' : 'bar';
	},

	onAdd: function () {
		var self = this,
		    box = L.DomUtil.create('div', 'leaflet-bar google-maptype-control');
		box.style.background = '#fff';
		L.DomEvent.disableClickPropagation(box);
		this.items_ = [];
		if (this.style_ === 'dropdown') {
			var select = L.DomUtil.create('select', '', box);
			for (var i = 0; i < mapTypeTitles.length; i++) {
				var option = L.DomUtil.create('option', '', select);
				option.value = mapTypeTitles[i][0];
				option.text = mapTypeTitles[i][1];
			}
			select.onchange = function () {
				self.map_.setMapTypeId(select.value);
			};
			this.select_ = select;
		} else {
			for (var j = 0; j < mapTypeTitles.length; j++) {
				var button = L.DomUtil.create('a', '', box);
				button.href = '#';
				button.style.width = 'auto';
				button.style.padding = '0 6px';
				button.style.display = 'inline-block';
				button.innerHTML = mapTypeTitles[j][1];
				button.setAttribute('data-type', mapTypeTitles[j][0]);
				L.DomEvent.on(button, 'click', function (e) {
					L.DomEvent.preventDefault(e);
					self.map_.setMapTypeId(this.getAttribute('data-type'));
				});
				this.items_.push(button);
			}
		}
		this.update(this.map_.getMapTypeId());
		return box;
	},

	// Shows `id` as the chosen type.
	update: function (id) {
		if (this.select_) {
			this.select_.value = id;
		}
		for (var i = 0; i < this.items_.length; i++) {
			this.items_[i].style.fontWeight = this.items_[i].getAttribute('data-type') === id ? 'bold' : 'normal';
		}
	}
});
