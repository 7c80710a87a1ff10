// The usual way to transform SVG path data in Node.js: svgpath parses each
// path's data, applies a 2D matrix and writes it back.
const fs = require('fs');
const svgpath = require('svgpath');

const [input, output] = process.argv.slice(2);
const text = fs.readFileSync(input, 'utf8');
const turned = text.replace(/ d="([^"]*)"/g, (_, data) =>
  ' d="' + svgpath(data).matrix([0.866, 0.5, -0.5, 0.866, 10, 20]).toString() + '"');
fs.writeFileSync(output, turned);
