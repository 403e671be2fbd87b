/*
 * google.maps.Point: a position in pixels, x to the right, y downwards.
 */

maps.Point = function (x, y) {
	this.x = x;
	this.y = y;
};

maps.Point.prototype = {
	constructor: maps.Point,

	equals: function (other) {
		return !!other && other.x === this.x && other.y === this.y;
	},

	// "(x, y)" with the script's default number text, e.g. "(512, 384.5)".
	toString: function () {
		return '(' + this.x + ', ' + this.y + ')';
	}
};
