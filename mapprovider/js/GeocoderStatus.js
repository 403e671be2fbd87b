/*
 * google.maps.GeocoderStatus: the statuses a geocoding request ends with; each value is its
 * own name.
 */

maps.GeocoderStatus = {
	OK: 'OK',
	ZERO_RESULTS: 'ZERO_RESULTS',
	OVER_QUERY_LIMIT: 'OVER_QUERY_LIMIT',
	REQUEST_DENIED: 'REQUEST_DENIED',
	INVALID_REQUEST: 'INVALID_REQUEST',
	UNKNOWN_ERROR: 'UNKNOWN_ERROR',
	ERROR: 'ERROR'
};
