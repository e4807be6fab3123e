// The site kept for playing offline. Every file of one build goes into a
// cache named after that build's version (the build writes it below, from a
// hash of the site's files), filled whole before it serves anything; a new
// build is a new cache, taken up at the next load, and the old one removed.
"use strict";

var version = "@SITE_VERSION@";
var files = [@SITE_FILES@];
var cacheName = "brincaldo-" + version;

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(cacheName).then(function (cache) {
    // The files as the server has them now, asked of it again (the browser's
    // own copy may be stale) but not sent twice when that copy is current.
    return cache.addAll(files.map(function (file) { return new Request(file, {cache: "no-cache"}); }));
  }).then(function () {
    // A page already open has loaded all it runs: the next load is the new build's.
    return self.skipWaiting();
  }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf("brincaldo-") === 0 && name !== cacheName;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener("fetch", function (event) {
  if (event.request.method !== "GET") return;
  event.respondWith(caches.open(cacheName).then(function (cache) {
    return cache.match(event.request, {ignoreSearch: true});
  }).then(function (kept) { return kept || fetch(event.request); }));
});
