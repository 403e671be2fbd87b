/*
 * google.maps.Geocoder: finds places for an address through the provider's geocoding
 * endpoint.
 *
 * geocode({address: text}, callback) returns at once; callback(results, status) runs later,
 * from the event loop, with results in the service's order:
 *   [{formatted_address, geometry: {location: LatLng, location_type}, types}]
 * an empty array for ZERO_RESULTS and null for a refused or failed request. A request without
 * an address text is INVALID_REQUEST; an unreachable endpoint gives ERROR.
 */

maps.Geocoder = function () {};

maps.Geocoder.prototype = {
	constructor: maps.Geocoder,

	// Milliseconds after which a request that got no answer ends with ERROR.
	timeout_: 30000,

	geocode: function (request, callback) {
		var status = maps.GeocoderStatus;
		var finish = function (results, code) {
			if (typeof callback === 'function') {
				callback(results, code);
			}
		};
		var address = request ? request.address : undefined;
		var query;
		try {
			if (typeof address !== 'string') {
				throw new Error('no address');
			}
			// throws on text that is not valid UTF-16 (a lone surrogate)
			query = encodeURIComponent(address);
		} catch (e) {
			later(finish, null, status.INVALID_REQUEST);
			return;
		}
		var xhr = new XMLHttpRequest(), done = false;
		var end = function (results, code) {
			if (!done) {
				done = true;
				finish(results, code);
			}
		};
		xhr.onreadystatechange = function () {
			if (xhr.readyState !== 4 || done) {
				return;
			}
			var reply = null;
			try {
				reply = JSON.parse(xhr.responseText);
			} catch (e) {
				reply = null;
			}
			if (xhr.status !== 200 || !reply || typeof reply.status !== 'string') {
				end(null, status.ERROR);
				return;
			}
			end(reply.status === status.OK || reply.status === status.ZERO_RESULTS ?
			    Geocoder_results(reply.results) : null, reply.status);
		};
		try {
			xhr.open('GET', provider.geocodeUrl + '?address=' + query, true);
			xhr.timeout = this.timeout_;
			xhr.ontimeout = function () {
				end(null, status.ERROR);
			};
			xhr.send();
		} catch (e) {
			later(end, null, status.ERROR);
		}
	}
};

function Geocoder_results(list) {
	var results = [];
	if (!list || !list.length) {
		return results;
	}
	for (var i = 0; i < list.length; i++) {
		var r = list[i], loc = (r.geometry && r.geometry.location) || {};
		results.push({
			formatted_address: String(r.formatted_address),
			geometry: {
				location: new maps.LatLng(loc.lat, loc.lng),
				location_type: (r.geometry && r.geometry.location_type) || 'APPROXIMATE'
			},
			types: r.types || []
		});
	}
	return results;
}
