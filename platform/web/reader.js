// The screen for assistive technology: its 25 rows as text, visually hidden
// beside the canvas and written again as they change, and a polite live
// region that says what is new where the player's attention is (the focus,
// platform/focus_news.h). The program writes both through web.cpp and the
// page's interface (page.js).
"use strict";
/* exported screenReader */
/* global Module */

var screenReader = (function () {
  var frame = document.getElementById("frame");
  var canvas = document.getElementById("screen");
  // The canvas takes every key the game reads: a screen reader passes them on.
  canvas.setAttribute("role", "application");

  var text = document.createElement("section");
  text.id = "screen-text";
  text.className = "unseen";
  text.setAttribute("aria-label", "Texto de la pantalla");
  var rows = [];
  for (var i = 0; i < 25; i += 1) {
    var line = document.createElement("div");
    text.appendChild(line);
    rows.push(line);
  }

  var news = document.createElement("div");
  news.id = "news";
  news.className = "unseen";
  news.setAttribute("aria-live", "polite");
  news.setAttribute("aria-atomic", "true");
  frame.appendChild(text);
  frame.appendChild(news);

  return {
    row: function (row, content) {
      rows[row].textContent = content;
    },

    // The same words again are a change of the region's text all the same,
    // or a screen reader would keep still.
    say: function (words) {
      var said = Module.probe.said;
      if (said.length === 100) said.shift();
      said.push(words);
      news.textContent = news.textContent === words ? words + "\u00a0" : words;
    }
  };
})();
