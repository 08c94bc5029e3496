// The page's asset packs (made by make-packs.mjs, listed in packs.json), run before the
// game's own script. The code and the "menu" pack are fetched before the game starts, the
// loading bar following their bytes; the rest when the game asks for a folder
// (engine/platform/web/AssetPacks.cpp): needed now (the game waits, the loading screen
// shows) or ahead (one at a time in the background). Every pack lands in the file system
// under /assets, and with the code in the build's cache, which the service worker
// (heelcraft-sw.js) answers from when the network is gone.
(function() {
  var manifestUrl = "packs.json";
  var loading = document.getElementById("loading");
  var fill = loading && loading.querySelector(".fill");
  var manifest = null;
  var packs = []; // { name, file, bytes, files, got, here, needed, fetching }
  var ahead = []; // packs asked for ahead, in order
  var aheadBusy = false;
  var started = false; // the game runs: the loading screen shows only while it waits

  // The bar: the bytes received of what is being waited for against their sizes.
  function showProgress() {
    var got = 0, total = 0;
    var counted = started ? packs.filter(function(p) { return p.needed && !p.here; }) : packs.filter(function(p) { return p.name === "menu"; });
    counted.forEach(function(p) { got += p.got; total += p.bytes; });
    if (!started) { got += wasm.got; total += wasm.bytes; }
    if (fill && total) fill.style.width = (100 * Math.min(got / total, 1)) + "%";
  }
  var wasm = { got: 0, bytes: 0 };

  function cacheName() { return "heelcraft-" + manifest.build; }
  function keep(url, bytes, type) {
    if (!window.caches) return;
    caches.open(cacheName()).then(function(cache) {
      return cache.put(url, new Response(bytes, { headers: { "Content-Type": type } }));
    }).catch(function() {});
  }

  // The whole body, telling each chunk's decoded bytes as it comes.
  function fetchBytes(url, onBytes) {
    return fetch(url).then(function(response) {
      if (!response.ok) throw new Error(url + ": " + response.status);
      var reader = response.body.getReader(), chunks = [], length = 0;
      function pump() {
        return reader.read().then(function(part) {
          if (part.done) return;
          chunks.push(part.value);
          length += part.value.length;
          onBytes(part.value.length);
          return pump();
        });
      }
      return pump().then(function() {
        var all = new Uint8Array(length), at = 0;
        chunks.forEach(function(c) { all.set(c, at); at += c.length; });
        return all;
      });
    });
  }

  function urlOf(file) { return file + "?v=" + manifest.build; }

  function install(pack, bytes) {
    pack.files.forEach(function(entry) {
      var file = "/assets/" + entry[0];
      FS.mkdirTree(file.slice(0, file.lastIndexOf("/")));
      // The file system keeps the pack's own bytes: no copy of each file.
      FS.writeFile(file, bytes.subarray(entry[1], entry[1] + entry[2]), { canOwn: true });
    });
    pack.here = true;
  }

  var fetched = {}; // name -> the pack's bytes, until the file system is there to take them
  function load(pack) {
    if (pack.here || pack.fetching) return pack.fetching || Promise.resolve();
    pack.got = 0;
    pack.fetching = fetchBytes(urlOf(pack.file), function(n) { pack.got += n; showProgress(); })
      .then(function(bytes) {
        keep(urlOf(pack.file), bytes, "application/octet-stream");
        if (started) {
          install(pack, bytes);
          Module._heelcraft_pack_landed();
          nextAhead();
        } else {
          fetched[pack.name] = bytes;
        }
        pack.fetching = null;
      }, function(error) {
        // Offline and never kept: asked again while the game still needs it.
        pack.fetching = null;
        console.warn("heelcraft: " + error.message);
        if (pack.needed || pack.wanted) setTimeout(function() { load(pack); }, 3000);
      });
    return pack.fetching;
  }

  // The packs of the files under a folder, or of a resource named without its extension.
  function packsUnder(folder) {
    var prefix = folder.replace(/\/*$/, "/");
    var stem = folder + ".";
    return packs.filter(function(p) {
      return p.files.some(function(f) {
        var name = f[0];
        return name === folder || name.lastIndexOf(prefix, 0) === 0 ||
          (name.lastIndexOf(stem, 0) === 0 && name.indexOf("/", stem.length) < 0);
      });
    });
  }

  // Fetches ahead never compete with what the game waits for or shows a stand-in for,
  // and start once the game has asked for nothing for a moment: a screen asks for what
  // it shows over its first frames.
  var quietTimer = 0;
  // The page itself and its small files, kept for a start without the network once the
  // first screen has what it shows (they come again from the network: a small price).
  var pageKept = false;
  function keepPage() {
    if (pageKept) return;
    pageKept = true;
    if (window.caches) {
      caches.open(cacheName()).then(function(cache) {
        return cache.addAll([location.pathname, "heelcraft.js", "heelcraft.data", manifestUrl]);
      }).catch(function() {});
    }
    if ("serviceWorker" in navigator) navigator.serviceWorker.register("heelcraft-sw.js").catch(function() {});
  }
  function nextAhead() {
    clearTimeout(quietTimer);
    quietTimer = setTimeout(startAhead, 500);
  }
  function startAhead() {
    if (aheadBusy || packs.some(function(p) { return (p.needed || p.wanted) && !p.here; })) return;
    keepPage();
    var pack = ahead.shift();
    while (pack && (pack.here || pack.fetching)) pack = ahead.shift();
    if (!pack) return;
    aheadBusy = true;
    load(pack).then(function() { aheadBusy = false; startAhead(); });
  }

  var waitShown = false;
  function showWaiting() {
    var waiting = packs.some(function(p) { return p.needed && !p.here; });
    if (waiting !== waitShown && loading) {
      waitShown = waiting;
      loading.style.display = waiting ? "" : "none";
    }
    if (waiting) showProgress();
  }

  // What the game calls (AssetPacks.cpp). True when every file under the folder is here.
  Module.heelcraftPacks = {
    need: function(folder) {
      var all = true;
      packsUnder(folder).forEach(function(p) {
        if (p.here) return;
        all = false;
        p.needed = true;
        load(p);
      });
      showWaiting();
      return all;
    },
    // In the order asked; `first` goes before what was asked earlier.
    ahead: function(folder, first) {
      packsUnder(folder).forEach(function(p) {
        if (p.here) return;
        var at = ahead.indexOf(p);
        if (at >= 0 && !first) return;
        if (at >= 0) ahead.splice(at, 1);
        if (first) ahead.unshift(p);
        else ahead.push(p);
      });
      nextAhead();
    },
    // A file the game does without until it lands: fetched at once when it `shows`
    // (a stand-in on screen), else first of the fetches ahead. No wait either way.
    arriving: function(path, shows) {
      var coming = false;
      packsUnder(path).forEach(function(p) {
        if (p.here) return;
        coming = true;
        if (!shows) return;
        p.wanted = true;
        load(p);
      });
      if (coming && shows) nextAhead();
      if (coming && !shows) Module.heelcraftPacks.ahead(path, true);
      return coming;
    },
    waiting: function() {
      showWaiting();
      return packs.some(function(p) { return p.needed && !p.here; });
    },
    // For the tests: each pack's state.
    states: function() {
      return packs.map(function(p) {
        return { name: p.name, bytes: p.bytes, here: p.here, needed: !!p.needed, wanted: !!p.wanted };
      });
    }
  };

  var manifestReady = fetch(manifestUrl, { cache: "no-cache" }).then(function(r) {
    if (!r.ok) throw new Error(manifestUrl + ": " + r.status);
    return r.json();
  }).then(function(m) {
    manifest = m;
    packs = m.packs.map(function(p) { return { name: p.name, file: p.file, bytes: p.bytes, files: p.files, got: 0, here: false }; });
    wasm.bytes = m.wasm.bytes;
    load(packs.filter(function(p) { return p.name === "menu"; })[0]);
    return m;
  });

  // The code, fetched here so the bar counts its bytes too.
  Module.instantiateWasm = function(imports, receive) {
    manifestReady.then(function(m) {
      return fetchBytes(urlOf(m.wasm.file), function(n) { wasm.got += n; showProgress(); });
    }).then(function(bytes) {
      keep(urlOf(manifest.wasm.file), bytes, "application/wasm");
      return WebAssembly.instantiate(bytes, imports);
    }).then(function(result) {
      receive(result.instance, result.module);
    }, function(error) {
      console.error("heelcraft: the code did not load: " + error);
    });
    return {};
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function() {
    addRunDependency("heelcraft-menu-pack");
    manifestReady.then(function() {
      var menu = packs.filter(function(p) { return p.name === "menu"; })[0];
      return load(menu).then(function() {
        if (!fetched.menu) throw new Error("the menu pack did not arrive");
        install(menu, fetched.menu);
        delete fetched.menu;
      });
    }).then(function() {
      started = true;
      Object.keys(fetched).forEach(function(name) {
        install(packs.filter(function(p) { return p.name === name; })[0], fetched[name]);
        delete fetched[name];
      });
      removeRunDependency("heelcraft-menu-pack");
      nextAhead();
    }, function(error) {
      console.error("heelcraft: " + error.message);
    });
  });
})();
