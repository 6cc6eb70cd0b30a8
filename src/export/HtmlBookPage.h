#pragma once
// The reading page of an HTML book. @…@ marks are filled in by HtmlPageBytes: the title (as
// text and as a script string), the grid, the tile size and the sheet size in layout pixels,
// the <img> elements in reading order, the text layer and the contents. Everything the page
// needs is inside it, so it works without a network.
//
// Reading: the tiles stand edge to edge in a sheet, so the browser scrolls over the whole
// page and no line is ever cut. The sheet is shown at its layout size scaled to the window's
// width (at any factor, up to four times), so tiles painted at a higher scale are sharp on a
// dense screen; rotating or resizing keeps the line at the top of the window. Over the tiles
// lies the document's text, transparent, each word fitted to its painted place: find in page,
// selection, copy and screen readers use it. Keys as on the phone viewer: 2/8 and arrows
// step, 3/9, PageUp/PageDown, space page by a screen less an eighth, 0/Home and #/End go to
// the start and the end, 5 keeps the position shown, * or ? the help; c the contents, g go to
// a percentage. A tap on the lower or upper third of the screen pages down or up. The
// position is kept in the browser's local storage under the title, grid and tile size (while
// reading, and when the page is hidden or left) and restored on the next visit.

#include <string_view>

namespace tiles {

inline constexpr std::string_view kHtmlBookPage = R"html(<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>@TITLE@</title>
<style>
html, body { margin: 0; background: #fff; overflow-anchor: none; }
#book { position: relative; overflow: hidden; margin: 0 auto; width: @SHEET_WIDTH@px; height: @SHEET_HEIGHT@px; }
#sheet { position: absolute; left: 0; top: 0; width: @SHEET_WIDTH@px; height: @SHEET_HEIGHT@px; transform-origin: 0 0; }
#tiles { display: grid; grid-template-columns: repeat(@COLUMNS@, @TILE_WIDTH@px); }
#tiles img { display: block; width: @TILE_WIDTH@px; height: @TILE_HEIGHT@px; }
#text { position: absolute; left: 0; top: 0; width: 100%; height: 100%; color: transparent;
        font-family: sans-serif; }
#text .l { position: absolute; left: 1px; white-space: pre; }
@TEXT_STYLE@
#text span { white-space: pre; }
#text .b { font-weight: bold; }
#text .i { font-style: italic; }
#text .p, #text .a { position: absolute; }
#text .a { left: 0; width: 1px; height: 1px; }
#text ::selection { background: rgba(0, 90, 255, 0.3); color: transparent; }
.panel { position: fixed; background: #ffffe0; color: #000; border: 1px solid #888;
         font: 14px/1.4 sans-serif; padding: 2px 6px; }
#position { right: 4px; bottom: 4px; opacity: 0.85; transition: opacity 0.4s; }
#position.quiet { opacity: 0; }
#help { right: 4px; top: 4px; display: none; white-space: pre; }
#open { position: fixed; right: 4px; top: 4px; font: 16px sans-serif; opacity: 0.6; padding: 2px 8px; }
#contents { left: 4px; right: 4px; top: 4px; max-height: 80vh; overflow: auto; display: none; padding: 6px 10px; }
#contents ol { list-style: none; margin: 4px 0; padding: 0; }
#contents li { margin: 3px 0; }
#contents .h2 { padding-left: 1em; } #contents .h3 { padding-left: 2em; } #contents .h4 { padding-left: 3em; }
#contents .h5, #contents .h6, #contents .h7, #contents .h8, #contents .h9 { padding-left: 4em; }
#contents input { width: 4em; }
</style>
</head>
<body>
<div id="book"><div id="sheet">
<div id="tiles">
@IMAGES@</div>
<div id="text">
@TEXT@</div>
</div></div>
<button id="open" type="button" aria-label="Contents and position">&#9776;</button>
<div id="contents" class="panel" role="dialog" aria-label="Contents">
<form id="goto"><label>Go to <input id="percent" type="number" min="0" max="100" step="1" inputmode="numeric"> %</label>
<button type="submit">Go</button> <button id="close" type="button">Close</button></form>
<nav><ol>
@CONTENTS@</ol></nav>
</div>
<div id="position" class="panel" aria-live="off"></div>
<div id="help" class="panel">2 8    up, down
4 6    left, right
3 9    page up, down (also PageUp, PageDown, space)
tap    lower or upper third: page down, up
0 #    start, end (also Home, End)
c      contents
g      go to a percentage
5      position always shown on/off
* ?    this help</div>
<script>
(function () {
  "use strict";
  var sheetWidth = @SHEET_WIDTH@, sheetHeight = @SHEET_HEIGHT@;
  var storeKey = "lumentile:" + @TITLE_JS@ + ":@ROWS@x@COLUMNS@:@TILE_WIDTH@x@TILE_HEIGHT@";
  // Beyond this a page of phone width would show only a few lines on a wide screen.
  var largestScale = 4;
  var book = document.getElementById("book");
  var sheet = document.getElementById("sheet");
  var text = document.getElementById("text");
  var position = document.getElementById("position");
  var help = document.getElementById("help");
  var contents = document.getElementById("contents");
  var percent = document.getElementById("percent");
  var scale = 1, fittedWidth = -1, pinned = false, quietTimer = null, saveTimer = null;
  // The sheet point (layout pixels) at the window's top left: what a resize keeps in place.
  var anchor = {x: 0, y: 0};

  // Each line's text into its words, as its data-r lists them: "length,width" and the
  // word's own bold (b), italic (i) and font size (sN). Each word is spaced out (or drawn
  // together) to fill its width, so the reader's font, whatever it is, covers the painted
  // word and the next word starts where it was painted; an entry of length 0 is room that
  // the word before it leaves. The words stay inline text of one line, so find in page
  // matches phrases across them. They are measured on a canvas in the text layer's font,
  // which asks nothing of the page's layout.
  function splitWords() {
    var lines = text.querySelectorAll("div.l[data-r]"), sizes = [];
    var measure = document.createElement("canvas").getContext("2d"), family = getComputedStyle(text).fontFamily, font = "";
    // All styles are read before the first line changes: one style pass, not one a line.
    for (var n = 0; n < lines.length; n++) sizes.push(getComputedStyle(lines[n]).fontSize);
    for (var i = 0; i < lines.length; i++) {
      var line = lines[i], data = line.textContent, at = 0, boxes = line.getAttribute("data-r").split(" ");
      var words = document.createDocumentFragment(), previous = null;
      for (var j = 0; j < boxes.length; j++) {
        var fields = boxes[j].split(","), length = parseInt(fields[0], 10), width = parseFloat(fields[1]);
        if (length === 0) {
          if (previous) previous.style.marginRight = width + "px";
          continue;
        }
        var word = document.createElement("span"), bold = false, italic = false, size = sizes[i];
        for (var k = 2; k < fields.length; k++) {
          if (fields[k] === "b") bold = true;
          else if (fields[k] === "i") italic = true;
          else if (fields[k].charAt(0) === "s") size = word.style.fontSize = fields[k].slice(1) + "px";
        }
        if (bold) word.className = italic ? "b i" : "b";
        else if (italic) word.className = "i";
        var part = data.substr(at, length);
        word.textContent = part;
        var wanted = (italic ? "italic " : "") + (bold ? "bold " : "") + size + " " + family;
        if (wanted !== font) measure.font = font = wanted;
        word.style.letterSpacing = ((width - measure.measureText(part).width) / part.length).toFixed(3) + "px";
        at += length;
        words.appendChild(word);
        previous = word;
      }
      line.textContent = "";
      line.appendChild(words);
      line.removeAttribute("data-r");
    }
  }

  function fit() {
    fittedWidth = document.documentElement.clientWidth;
    scale = Math.min(fittedWidth / sheetWidth, largestScale);
    sheet.style.transform = "scale(" + scale + ")";
    book.style.width = (sheetWidth * scale) + "px";
    book.style.height = (sheetHeight * scale) + "px";
  }

  function remember() { anchor = {x: window.scrollX / scale, y: window.scrollY / scale}; }
  function goToAnchor() { window.scrollTo(anchor.x * scale, anchor.y * scale); }

  function fraction() {
    var room = document.documentElement.scrollHeight - window.innerHeight;
    return room > 0 ? Math.min(1, Math.max(0, window.scrollY / room)) : 1;
  }

  function showPosition() {
    position.textContent = Math.round(fraction() * 100) + " %";
    position.className = "panel";
    if (quietTimer !== null) clearTimeout(quietTimer);
    quietTimer = pinned ? null : setTimeout(function () { position.className = "panel quiet"; }, 2000);
  }

  function save() {
    if (saveTimer !== null) { clearTimeout(saveTimer); saveTimer = null; }
    try {
      localStorage.setItem(storeKey, JSON.stringify(anchor));
    } catch (e) { /* private browsing or no room: the position is just not kept */ }
  }

  function restore() {
    try {
      var saved = JSON.parse(localStorage.getItem(storeKey) || "null");
      if (saved && isFinite(saved.x) && isFinite(saved.y)) {
        anchor = {x: saved.x, y: saved.y};
        goToAnchor();
      }
    } catch (e) { /* a damaged entry starts at the top */ }
  }

  function goToPercent(value) {
    var room = document.documentElement.scrollHeight - window.innerHeight;
    window.scrollTo(0, Math.max(0, Math.min(100, value)) / 100 * room);
  }

  function openContents(focusPercent) {
    contents.style.display = "block";
    percent.value = Math.round(fraction() * 100);
    if (focusPercent) { percent.focus(); percent.select(); }
  }
  function closeContents() { contents.style.display = "none"; }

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
    "5": function () { pinned = !pinned; showPosition(); },
    "c": function () { if (contents.style.display === "block") closeContents(); else openContents(false); },
    "g": function () { openContents(true); },
    "*": function () { help.style.display = "block"; },
    "?": function () { help.style.display = "block"; }
  };

  document.addEventListener("keydown", function (event) {
    if (event.ctrlKey || event.altKey || event.metaKey) return;
    if (contents.contains(event.target)) {
      if (event.key === "Escape") closeContents();
      return;
    }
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

  document.getElementById("open").addEventListener("click", function (event) {
    event.stopPropagation();
    if (contents.style.display === "block") closeContents(); else openContents(false);
  });
  document.getElementById("close").addEventListener("click", closeContents);
  document.getElementById("goto").addEventListener("submit", function (event) {
    event.preventDefault();
    var value = parseFloat(percent.value);
    if (isFinite(value)) goToPercent(value);
    closeContents();
  });
  contents.addEventListener("click", function (event) {
    event.stopPropagation();
    var link = event.target.closest ? event.target.closest("a") : null;
    if (!link) return;
    var target = document.getElementById(link.getAttribute("href").slice(1));
    if (!target) return;
    event.preventDefault();
    window.scrollTo(0, target.offsetTop * scale);
    closeContents();
  });

  document.addEventListener("click", function (event) {
    if (help.style.display === "block") { help.style.display = "none"; return; }
    var selection = window.getSelection ? String(window.getSelection()) : "";
    if (selection.length > 0 || event.target.closest && event.target.closest(".panel")) return;
    var third = window.innerHeight / 3;
    if (event.clientY > 2 * third) window.scrollBy(0, page());
    else if (event.clientY < third) window.scrollBy(0, -page());
  });

  window.addEventListener("scroll", function () {
    // A scroll while the window's width is not the fitted one comes from the resize itself:
    // the place to keep is the one before it.
    if (document.documentElement.clientWidth !== fittedWidth) return;
    remember();
    showPosition();
    if (saveTimer !== null) clearTimeout(saveTimer);
    saveTimer = setTimeout(save, 300);
  });
  document.addEventListener("visibilitychange", function () { if (document.visibilityState === "hidden") save(); });
  window.addEventListener("pagehide", save);
  window.addEventListener("resize", function () {
    if (document.documentElement.clientWidth === fittedWidth) return;
    fit();
    goToAnchor();
  });

  splitWords();
  fit();
  restore();
  showPosition();
})();
</script>
</body>
</html>
)html";

}  // namespace tiles
