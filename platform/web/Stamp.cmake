# Stamp.cmake -- the page's build id, its offline worker and its manifest,
# SPDX-License-Identifier: MIT
# written into the page folder once every other file of the page is there:
#   cmake -DPAGE=<page folder> -DSOURCE=<platform/web> -DSTART_SOUNDS=a,b,c -P Stamp.cmake
# build.js tells the page the id, and the size and SHA-256 of the data
# package and of each file the first frame needs (the tileset and the first
# sounds, with where each goes in the game's data folder); sw.js caches the
# files under a name holding the id, so that a new build replaces the old copy.
string(REPLACE "," ";" START_SOUNDS "${START_SOUNDS}")
set(first tileset.gz)
set(places tileset)
foreach(name ${START_SOUNDS})
  list(APPEND first ${name}.ogg)
  list(APPEND places samples/${name}.ogg)
endforeach()
set(files index.html page.js quorvel.js quorvel-data.js quorvel.wasm quorvel.data ${first}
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
set(FIRST "")
foreach(f place IN ZIP_LISTS first places)
  file(SHA256 ${PAGE}/${f} sum)
  file(SIZE ${PAGE}/${f} size)
  string(APPEND FIRST "\n  {file: '${f}', size: ${size}, sha256: '${sum}', place: '${place}'},")
endforeach()

file(WRITE ${PAGE}/build.js.new
  "// build.js -- this build of the page: its id, its data package and the files of its first frame.\n"
  "var quorvelBuild = {id: '${BUILD_ID}', dataSize: ${DATA_SIZE}, dataSha256: '${DATA_SHA256}', first: [${FIRST}\n]};\n")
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
