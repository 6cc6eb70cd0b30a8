#pragma once
// The reading page of an HTML book. @…@ marks are filled in by HtmlPageBytes: the title (as
// text and as a script string), the grid, the tile size and the <img> elements in reading
// order. Everything the page needs is inside it, so it works without a network.
//
// Reading: the tiles stand edge to edge in a grid, so the browser scrolls over the whole
// page and no line is ever cut. The page is shown at a whole multiple of its size when the
// screen is wider (crisp pixels), or scaled down to fit when narrower. Keys as on the phone
// viewer: 2/8 and arrows step, 3/9, PageUp/PageDown, space page by a screen less an eighth,
// 0/Home and #/End go to the start and the end, 5 shows or hides the position, * or ? the help.
// A tap on the lower or upper third of the screen pages down or up. The position is kept in
// the browser's local storage under the title and grid, and restored on the next visit.

#include <string_view>

namespace tiles {

inline constexpr std::string_view kHtmlBookPage = R"html(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>@TITLE@</title>
<style>
html, body { margin: 0; background: #fff; }
#sheet { display: grid; grid-template-columns: repeat(@COLUMNS@, max-content); width: max-content; margin: 0 auto; }
#sheet img { display: block; }
#sheet.crisp img { image-rendering: pixelated; }
.panel { position: fixed; right: 4px; background: #ffffe0; color: #000; border: 1px solid #888;
         font: 13px/1.4 sans-serif; padding: 2px 6px; }
#position { bottom: 4px; }
#help { top: 4px; display: none; white-space: pre; }
</style>
</head>
<body>
<div id="sheet">
@IMAGES@</div>
<div id="position" class="panel"></div>
<div id="help" class="panel">2 8    up, down
4 6    left, right
3 9    page up, down (also PageUp, PageDown, space)
tap    lower or upper third: page down, up
0 #    start, end (also Home, End)
5      position on/off
* ?    this help</div>
<script>
(function () {
  "use strict";
  var rows = @ROWS@, columns = @COLUMNS@, tileWidth = @TILE_WIDTH@, tileHeight = @TILE_HEIGHT@;
  var storeKey = "lumentile:" + @TITLE_JS@ + ":" + rows + "x" + columns + ":" + tileWidth + "x" + tileHeight;
  var sheet = document.getElementById("sheet");
  var position = document.getElementById("position");
  var help = document.getElementById("help");
  var images = sheet.getElementsByTagName("img");
  var scale = 1;

  function fit() {
    var room = document.documentElement.clientWidth / (columns * tileWidth);
    scale = room >= 1 ? Math.floor(room) : room;
    sheet.className = scale > 1 ? "crisp" : "";
    for (var i = 0; i < images.length; i++) {
      images[i].style.width = (tileWidth * scale) + "px";
      images[i].style.height = (tileHeight * scale) + "px";
    }
  }

  function showPosition() {
    var y = window.scrollY / scale, x = window.scrollX / scale;
    var row = Math.min(rows - 1, Math.floor(y / tileHeight));
    var column = Math.min(columns - 1, Math.floor(x / tileWidth));
    position.textContent = (row * columns + column + 1) + " / " + (rows * columns);
  }

  function save() {
    try {
      localStorage.setItem(storeKey, JSON.stringify({x: window.scrollX / scale, y: window.scrollY / scale}));
    } catch (e) { /* private browsing or no room: the position is just not kept */ }
  }

  function restore() {
    try {
      var saved = JSON.parse(localStorage.getItem(storeKey) || "null");
      if (saved) window.scrollTo(saved.x * scale, saved.y * scale);
    } catch (e) { /* a damaged entry starts at the top */ }
  }

  function step() { return Math.max(1, Math.floor(window.innerHeight / 8)); }
  function page() { return Math.max(1, window.innerHeight - Math.floor(window.innerHeight / 8)); }

  var actions = {
    "2": function () { window.scrollBy(0, -step()); },
    "8": function () { window.scrollBy(0, step()); },
    "4": function () { window.scrollBy(-Math.floor(window.innerWidth / 8), 0); },
    "6": function () { window.scrollBy(Math.floor(window.innerWidth / 8), 0); },
    "3": function () { window.scrollBy(0, -page()); },
    "9": function () { window.scrollBy(0, page()); },
    "PageUp": function () { window.scrollBy(0, -page()); },
    "PageDown": function () { window.scrollBy(0, page()); },
    " ": function () { window.scrollBy(0, page()); },
    "0": function () { window.scrollTo(0, 0); },
    "Home": function () { window.scrollTo(0, 0); },
    "#": function () { window.scrollTo(0, document.documentElement.scrollHeight); },
    "End": function () { window.scrollTo(0, document.documentElement.scrollHeight); },
    "5": function () { position.style.display = position.style.display === "none" ? "" : "none"; },
    "*": function () { help.style.display = "block"; },
    "?": function () { help.style.display = "block"; }
  };

  document.addEventListener("keydown", function (event) {
    if (event.ctrlKey || event.altKey || event.metaKey) return;
    if (help.style.display === "block") {
      help.style.display = "none";
      event.preventDefault();
      return;
    }
    var action = actions[event.key];
    if (action) {
      action();
      event.preventDefault();
    }
  });

  document.addEventListener("click", function (event) {
    if (help.style.display === "block") { help.style.display = "none"; return; }
    var third = window.innerHeight / 3;
    if (event.clientY > 2 * third) window.scrollBy(0, page());
    else if (event.clientY < third) window.scrollBy(0, -page());
  });

  var pending = null;
  window.addEventListener("scroll", function () {
    showPosition();
    if (pending === null) pending = setTimeout(function () { pending = null; save(); }, 300);
  });
  window.addEventListener("pagehide", save);
  window.addEventListener("resize", function () {
    var y = window.scrollY / scale, x = window.scrollX / scale;
    fit();
    window.scrollTo(x * scale, y * scale);
  });

  fit();
  restore();
  showPosition();
})();
</script>
</body>
</html>
)html";

}  // namespace tiles
