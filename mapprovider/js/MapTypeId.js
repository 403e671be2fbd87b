/*
 * google.maps.MapTypeId: the ids of the four map types, and google.maps.MapTypeControlStyle:
 * the looks of the map type control.
 */

maps.MapTypeId = {
	ROADMAP: 'roadmap',
	SATELLITE: 'satellite',
	HYBRID: 'hybrid',
	TERRAIN: 'terrain'
};

maps.MapTypeControlStyle = {
	DEFAULT: 0,
	HORIZONTAL_BAR: 1,
	DROPDOWN_MENU: 2
};

// The control's titles of the map types, in the control's order.
var mapTypeTitles = [
	['roadmap', 'Map'],
	['satellite', 'Satellite'],
	['hybrid', 'Hybrid'],
	['terrain', 'Terrain']
];

function isMapTypeId(id) {
	for (var i = 0; i < mapTypeTitles.length; i++) {
		if (mapTypeTitles[i][0] === id) {
			return true;
		}
	}
	return false;
}
