/*
 * The google.maps namespace and the helpers its classes share.
 *
 * The served API script wraps every file of this folder, in the order the provider lists them,
 * in one function that receives Leaflet (L) and the provider's configuration (provider):
 *   provider.tileUrl     tile URL template with {type}, {z}, {x} and {y}
 *   provider.geocodeUrl  the geocoding endpoint, answering JSON for ?address=...
 *   provider.css         Leaflet's style sheet, added to the page once
 */

var google = window.google = window.google || {};
var maps = google.maps = google.maps || {};

(function addStyleSheet() {
	var style = document.createElement('style');
	style.type = 'text/css';
	style.appendChild(document.createTextNode(provider.css));
	(document.head || document.documentElement).appendChild(style);
})();

// Latitude clamped to [-90, 90] (NaN stays NaN).
function clampLatitude(lat) {
	return lat < -90 ? -90 : (lat > 90 ? 90 : lat);
}

// Longitude wrapped into [-180, 180]. Values already inside, both ends included, are kept as
// they are: 180 stays 180, so that the pixel distance from 0 to 180 degrees is half the world.
function wrapLongitude(lng) {
	if (lng >= -180 && lng <= 180) {
		return lng;
	}
	return ((lng + 180) % 360 + 360) % 360 - 180;
}

// Makes Child's prototype an object of Parent's, as prototype-based inheritance does.
function inherit(Child, Parent) {
	function Base() {}
	Base.prototype = Parent.prototype;
	Child.prototype = new Base();
	Child.prototype.constructor = Child;
}

// Calls fn(args...) from the event loop, never from inside the call that asked for it.
function later(fn) {
	var args = Array.prototype.slice.call(arguments, 1);
	setTimeout(function () {
		fn.apply(null, args);
	}, 0);
}
