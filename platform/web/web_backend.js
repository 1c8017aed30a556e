// The page side of the browser backend (an emscripten JS library): the canvas and its input,
// the fit of the canvas to the page, the Web Lock of the history and its IndexedDB copy.
mergeInto(LibraryManager.library, {
  $LumoraWeb: {
    canvas: null,
    context: null,
    // The scale of the canvas on the page: a whole number of device pixels per framebuffer
    // pixel when the page has room for it, so every pixel stays sharp; smaller only below 1.
    fit: function() {
      var canvas = LumoraWeb.canvas;
      var dpr = window.devicePixelRatio || 1;
      var room = canvas.parentElement.clientWidth;
      var height = window.innerHeight - canvas.getBoundingClientRect().top - 64;
      var fits = Math.min(room / 640, Math.max(height, 240) / 480);
      var devicePixels = Math.floor(fits * dpr);
      var scale = devicePixels >= 1 ? devicePixels / dpr : fits;
      canvas.style.width = (640 * scale) + 'px';
      canvas.style.height = (480 * scale) + 'px';
    },
    mouse: function(kind, clientX, clientY) {
      var r = LumoraWeb.canvas.getBoundingClientRect();
      _lumora_web_mouse(kind, clientX - r.left, clientY - r.top, r.width, r.height);
    },
    key: function(e, down) {
      // Keys typed into the page's own controls stay theirs.
      var t = e.target;
      if (t && t !== document.body && t !== LumoraWeb.canvas && t !== document.documentElement) return;
      var chord = e.ctrlKey || e.metaKey || (e.altKey && e.key !== 'Alt');
      var taken = ccall('lumora_web_key', 'number', ['string', 'number', 'number', 'number'],
                        [e.key, down ? 1 : 0, e.shiftKey ? 1 : 0, chord ? 1 : 0]);
      if (taken) e.preventDefault();
    },
    again: false,
    // Copies the folder's changed files to IndexedDB, one copy at a time: a change made while one
    // is on its way is copied after it.
    persist: function(dir) {
      var state = LumoraWeb.state;
      if (state.pending > 0) {
        LumoraWeb.again = true;
        return;
      }
      var times = LumoraWeb.changedSince(dir);
      if (!times) return;
      state.pending++;
      var status = document.getElementById('storage');
      FS.syncfs(false, function(error) {
        state.pending--;
        if (error) {
          state.error = String(error);
          status.textContent = 'The browser did not keep the last change (' + error + '): it ' +
                               'is lost when this page closes. Allow this site to keep data.';
        } else {
          LumoraWeb.syncedTimes = times;
          state.written++;
          state.error = null;
        }
        if (LumoraWeb.again) {
          LumoraWeb.again = false;
          LumoraWeb.persist(dir);
        }
      });
    },
    syncedTimes: null,
    // What the page can ask about the storage: writes in flight, and the last failure.
    state: { pending: 0, written: 0, error: null },
    changedSince: function(dir) {
      var times = {};
      var changed = false;
      FS.readdir(dir).forEach(function(name) {
        if (name === '.' || name === '..') return;
        var stat = FS.stat(dir + '/' + name);
        times[name] = stat.mtime.getTime() + ':' + stat.size;
      });
      var before = LumoraWeb.syncedTimes || {};
      Object.keys(times).forEach(function(n) { if (before[n] !== times[n]) changed = true; });
      Object.keys(before).forEach(function(n) { if (!(n in times)) changed = true; });
      return changed ? times : null;
    },
  },

  lumora_web_listen__deps: ['$LumoraWeb'],
  lumora_web_listen: function() {
    var canvas = document.getElementById('screen');
    LumoraWeb.canvas = canvas;
    LumoraWeb.context = canvas.getContext('2d', { alpha: false });
    LumoraWeb.fit();
    window.addEventListener('resize', LumoraWeb.fit);
    canvas.addEventListener('mousedown', function(e) {
      if (e.button !== 0) return;
      e.preventDefault();
      canvas.focus();
      LumoraWeb.mouse(1, e.clientX, e.clientY);
    });
    window.addEventListener('mouseup', function(e) {
      if (e.button === 0) LumoraWeb.mouse(2, e.clientX, e.clientY);
    });
    window.addEventListener('mousemove', function(e) { LumoraWeb.mouse(0, e.clientX, e.clientY); });
    // A finger is a left button: down where it lands, up where it leaves. The browser's own
    // scrolling and its mouse events made from the touch are kept away from the screen.
    var last = null;
    canvas.addEventListener('touchstart', function(e) {
      e.preventDefault();
      var t = e.changedTouches[0];
      last = t;
      LumoraWeb.mouse(1, t.clientX, t.clientY);
    }, { passive: false });
    canvas.addEventListener('touchmove', function(e) {
      e.preventDefault();
      var t = e.changedTouches[0];
      last = t;
      LumoraWeb.mouse(0, t.clientX, t.clientY);
    }, { passive: false });
    canvas.addEventListener('touchend', function(e) {
      e.preventDefault();
      var t = e.changedTouches[0] || last;
      if (t) LumoraWeb.mouse(2, t.clientX, t.clientY);
    }, { passive: false });
    window.addEventListener('keydown', function(e) { LumoraWeb.key(e, true); });
    window.addEventListener('keyup', function(e) { LumoraWeb.key(e, false); });
    canvas.focus();
  },

  lumora_web_put_image__deps: ['$LumoraWeb'],
  lumora_web_put_image: function(rgba, x, y, width, height) {
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    LumoraWeb.context.putImageData(new ImageData(pixels, width, height), x, y);
    // For the page's tests and benchmarks: when the first frame was shown, and how many since.
    if (!window.lumoraFirstFrame) window.lumoraFirstFrame = performance.now();
    window.lumoraFrames = (window.lumoraFrames || 0) + 1;
  },

  lumora_web_message: function(text) {
    var line = document.getElementById('message');
    line.textContent = UTF8ToString(text);
    line.hidden = false;
  },

  lumora_web_open_storage__deps: ['$LumoraWeb', '$IDBFS', 'lumora_web_message'],
  lumora_web_open_storage: function(dirPointer) {
    var dir = UTF8ToString(dirPointer);
    window.lumoraStorage = LumoraWeb.state;
    function refuse(text) {
      var line = document.getElementById('message');
      line.textContent = text;
      line.hidden = false;
      document.body.classList.add('refused');
    }
    if (!navigator.locks) {
      refuse('This browser cannot make sure that only one tab writes the history, so Lumora ' +
             'does not start. Open it in a current Chrome, Edge, Firefox or Safari.');
      return;
    }
    // The lock is held for the life of the page: a second tab of the site is refused, as a
    // second Lumora on one data folder is on the desktop.
    navigator.locks.request('lumora-history', { ifAvailable: true }, function(lock) {
      if (!lock) {
        refuse('Lumora is already open in another tab or window of this browser. Use that one, ' +
               'or close it and reload this page: only one may keep the history.');
        return;
      }
      FS.mkdir(dir);
      FS.mount(IDBFS, {}, dir);
      FS.syncfs(true, function(error) {
        if (error) {
          refuse('The browser would not give Lumora its stored history (' + error + '). ' +
                 'Allow this site to keep data, then reload the page.');
          return;
        }
        LumoraWeb.syncedTimes = LumoraWeb.changedSince(dir) || {};
        var clock = new URLSearchParams(window.location.search).get('clock') || '';
        ccall('lumora_web_start', null, ['string'], [clock]);
      });
      return new Promise(function() {});
    });
  },

  lumora_web_persist__deps: ['$LumoraWeb'],
  lumora_web_persist: function(dirPointer) {
    LumoraWeb.persist(UTF8ToString(dirPointer));
  },
});
