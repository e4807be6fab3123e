# Writes the service worker into the site: its version a hash of the site's
# files, so that any change to one of them makes a new version, and the list
# of the files it keeps. Run as cmake -DSITE=folder -DTEMPLATE=file
# -DFILES="a;b" -P site_version.cmake.
set(hashes "")
foreach(file ${FILES})
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
endforeach()
file(SHA256 ${TEMPLATE} hash)
string(APPEND hashes "service-worker.js ${hash}\n")
string(SHA256 SITE_VERSION "${hashes}")
string(SUBSTRING ${SITE_VERSION} 0 16 SITE_VERSION)
set(SITE_FILES "\"./\"")
foreach(file ${FILES})
  string(APPEND SITE_FILES ", \"${file}\"")
endforeach()
configure_file(${TEMPLATE} ${SITE}/service-worker.js @ONLY)
