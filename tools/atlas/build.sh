#!/usr/bin/env bash
# Rebuilds assets/geo/world.json and assets/geo/world.bin from open data.
# Inputs are downloaded once into $DRAVIK_ATLAS_CACHE (default ~/.cache/dravik-atlas);
# nothing downloaded is kept in the repository.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
cache="${DRAVIK_ATLAS_CACHE:-$HOME/.cache/dravik-atlas}"
mkdir -p "$cache/deb" "$cache/x" "$cache/work"

for tool in ogr2ogr gdal_translate node npm python3 apt-get dpkg; do
  command -v "$tool" >/dev/null || { echo "missing $tool (ogr2ogr and gdal_translate: apt-get install gdal-bin)" >&2; exit 1; }
done

# Debian packages that carry the data (only unpacked, never installed).
debs=(qgis-common marble-qt-data libgeonames-common python3-geopandas r-cran-rnaturalearthdata)
for pkg in "${debs[@]}"; do
  if [ ! -d "$cache/x/$pkg" ]; then
    (cd "$cache/deb" && apt-get download "$pkg")
    dpkg -x "$(ls "$cache"/deb/"${pkg}"_*.deb | head -1)" "$cache/x/$pkg"
  fi
done

# npm packages, pinned by package-lock.json.
(cd "$here" && { [ -d node_modules/mapshaper ] || npm ci --no-audit --no-fund --ignore-scripts; })

work="$cache/work"
gpkg="$cache/x/qgis-common/usr/share/qgis/resources/data/world_map.gpkg"
[ -f "$work/adm1.geojson" ] || ogr2ogr -f GeoJSON "$work/adm1.geojson" "$gpkg" states_provinces -lco COORDINATE_PRECISION=5
lowres="$cache/x/python3-geopandas/usr/lib/python3/dist-packages/geopandas/datasets/naturalearth_lowres/naturalearth_lowres.shp"
[ -f "$work/lowres.geojson" ] || ogr2ogr -f GeoJSON "$work/lowres.geojson" "$lowres" -lco COORDINATE_PRECISION=3

# Rasters to PNM, which Python reads without a JPEG decoder.
earth="$cache/x/marble-qt-data/usr/share/marble/data/maps/earth"
mkdir -p "$work/raster"
for name in bluemarble citylights temp-july temp-dec precip-july precip-dec; do
  out="$work/raster/$name.pnm"
  [ -f "$out" ] || gdal_translate -q -of PNM "$earth/$name/$name.jpg" "$out"
done
for tile in "$earth"/srtm/2/*/*.jpg; do
  out="$work/raster/srtm2_$(basename "$tile" .jpg).pgm"
  [ -f "$out" ] || gdal_translate -q -of PNM "$tile" "$out"
done

python3 "$here/build.py" --cache "$cache" --out "$repo/assets/geo" --data "$here/data" "$@"
