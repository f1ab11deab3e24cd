// Cuts heavy units into parts: argv[2] holds {units: [Feature], cells: [[Feature]]},
// one list of Voronoi cells per unit (each cell carries its part id "pid");
// every cell is clipped by its unit and the pieces are written to argv[3].
const fs = require('fs');
const mapshaper = require('mapshaper');

async function main() {
  const job = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
  const out = [];
  for (let i = 0; i < job.units.length; i++) {
    const files = {
      'unit.json': { type: 'FeatureCollection', features: [job.units[i]] },
      'cells.json': { type: 'FeatureCollection', features: job.cells[i] },
    };
    const res = await mapshaper.applyCommands(
      '-i cells.json -clip unit.json -o out.json format=geojson precision=0.00001', files);
    const fc = JSON.parse(res['out.json']);
    for (const f of fc.features) if (f.geometry) out.push(f);
  }
  fs.writeFileSync(process.argv[3], JSON.stringify({ type: 'FeatureCollection', features: out }));
}
main().catch((e) => { console.error(e); process.exit(1); });
