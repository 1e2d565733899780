# Writes the page's service worker from its template: the list of files it keeps and a build
# stamp made from their contents, so that any change to the page makes a new worker.
# cmake -DPAGE_DIR=... -DTEMPLATE=... -DFILES="a;b;..." -P ServiceWorker.cmake
set(stamp "")
set(listed "'./'")
foreach(file ${FILES})
  file(SHA256 ${PAGE_DIR}/${file} hash)
  string(APPEND stamp "${file}:${hash};")
  string(APPEND listed ", '${file}'")
endforeach()
string(SHA256 build "${stamp}")
string(SUBSTRING ${build} 0 16 PAGE_BUILD)
set(PAGE_FILES ${listed})
configure_file(${TEMPLATE} ${PAGE_DIR}/sw.js @ONLY)
