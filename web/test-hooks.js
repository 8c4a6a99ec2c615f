// The test build of the page only (build/web-dev; a second --pre-js after pre.js): the page's
// dump hook, what the scenario runner's "dump" step prints, as an object, and under "page" where
// the game stands in the canvas. The page players get has neither.
Module.helixDump = function () {
  var dumped = JSON.parse(UTF8ToString(Module._HelixWebDump()));
  if (dumped) dumped.page = JSON.parse(UTF8ToString(Module._HelixWebPage()));
  return dumped;
};
