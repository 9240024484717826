# Stamp.cmake -- the page's build id, its offline worker and its manifest,
# SPDX-License-Identifier: MIT
# written into the page folder once every other file of the page is there:
#   cmake -DPAGE=<page folder> -DSOURCE=<platform/web> -P Stamp.cmake
# build.js tells the page the id and the sizes and SHA-256 of the data
# package and the tileset;
# sw.js caches the files under a name holding the id, so that a new build
# replaces the old copy.
set(files index.html page.js quorvel.js quorvel-data.js quorvel.wasm quorvel.data tileset.gz
    icon-32.png icon-192.png icon-512.png)
set(all "")
foreach(f ${files})
  file(SHA256 ${PAGE}/${f} sum)
  string(APPEND all "${f} ${sum}\n")
endforeach()
string(SHA256 id "${all}")
string(SUBSTRING ${id} 0 16 BUILD_ID)
file(SHA256 ${PAGE}/quorvel.data DATA_SHA256)
file(SIZE ${PAGE}/quorvel.data DATA_SIZE)
file(SHA256 ${PAGE}/tileset.gz TILESET_SHA256)
file(SIZE ${PAGE}/tileset.gz TILESET_SIZE)

file(WRITE ${PAGE}/build.js.new
  "// build.js -- this build of the page: its id, its data package and its tileset.\n"
  "var quorvelBuild = {id: '${BUILD_ID}', dataSize: ${DATA_SIZE}, dataSha256: '${DATA_SHA256}',\n"
  "                    tilesetSize: ${TILESET_SIZE}, tilesetSha256: '${TILESET_SHA256}'};\n")
file(COPY_FILE ${PAGE}/build.js.new ${PAGE}/build.js ONLY_IF_DIFFERENT)
file(REMOVE ${PAGE}/build.js.new)

set(FILES "")
foreach(f ./ build.js manifest.json ${files})
  string(APPEND FILES "  '${f}',\n")
endforeach()
configure_file(${SOURCE}/sw.js.in ${PAGE}/sw.js @ONLY)

file(WRITE ${PAGE}/manifest.json.new [=[
{
  "name": "quorvel",
  "short_name": "quorvel",
  "description": "Up to nine tiny games at once; every key steers them all.",
  "start_url": "./",
  "scope": "./",
  "display": "fullscreen",
  "orientation": "any",
  "background_color": "#000000",
  "theme_color": "#000000",
  "icons": [
    {"src": "icon-192.png", "sizes": "192x192", "type": "image/png"},
    {"src": "icon-512.png", "sizes": "512x512", "type": "image/png"}
  ]
}
]=])
file(COPY_FILE ${PAGE}/manifest.json.new ${PAGE}/manifest.json ONLY_IF_DIFFERENT)
file(REMOVE ${PAGE}/manifest.json.new)
