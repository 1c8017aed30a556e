// The page side of the browser backend (an emscripten JS library): the canvas and its input,
// the fit of the canvas to the page, the Web Lock of the history and its IndexedDB copy.
//
// A commit waits inside the program for the browser's storage (Asyncify), so while it waits no
// input may enter the program: input that comes meanwhile is queued and given in order after.
mergeInto(LibraryManager.library, {
  $LumoraWeb__deps: ['$Asyncify'],
  $LumoraWeb: {
    canvas: null,
    context: null,
    queue: [],
    // True while the program waits for the storage: it must not be entered then.
    sleeping: function() { return !!Asyncify.currData; },
    busy: function() { return LumoraWeb.sleeping() || LumoraWeb.queue.length > 0; },
    // Runs `call` in the program now, or after what is queued before it.
    enter: function(call) {
      if (LumoraWeb.busy()) {
        LumoraWeb.queue.push(call);
        return;
      }
      call();
    },
    // After the program finished waiting: what came meanwhile, in order.
    drain: function() {
      while (LumoraWeb.queue.length > 0 && !LumoraWeb.sleeping()) LumoraWeb.queue.shift()();
    },
    // Calls the program's exported `name` with string arguments when it may be entered; resolves
    // to the text it returns (which it allocated, and which is freed here).
    run: function(name, args) {
      args = args || [];
      return new Promise(function(resolve) {
        LumoraWeb.enter(function() {
          var types = args.map(function() { return 'string'; });
          Promise.resolve(ccall(name, 'number', types, args, { async: true })).then(function(p) {
            var text = UTF8ToString(p);
            Module['_free'](p);
            resolve(text);
          });
        });
      });
    },
    // The page's room for the canvas, in device pixels, given to the program, which sizes the
    // canvas to the picture that fits it (lumora_web_size_canvas), as the desktop window does.
    fit: function() {
      var canvas = LumoraWeb.canvas;
      var dpr = window.devicePixelRatio || 1;
      var main = canvas.parentElement, style = getComputedStyle(main);
      var width = main.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      var height = window.innerHeight - canvas.getBoundingClientRect().top - 64;
      var room = [Math.floor(width * dpr), Math.floor(Math.max(height, 240) * dpr)];
      LumoraWeb.enter(function() { _lumora_web_resize(room[0], room[1]); });
    },
    mouse: function(kind, clientX, clientY) {
      var canvas = LumoraWeb.canvas;
      var r = canvas.getBoundingClientRect();
      if (r.width <= 0 || r.height <= 0) return;
      // In the canvas's own pixels, which the program maps back to the screen.
      var x = Math.floor((clientX - r.left) * canvas.width / r.width);
      var y = Math.floor((clientY - r.top) * canvas.height / r.height);
      LumoraWeb.enter(function() { _lumora_web_mouse(kind, x, y); });
    },
    // The keys of the desktop window; the page keeps them from the browser. (A function: the
    // library's members are copied as data, which a RegExp does not survive.)
    ownKey: function(key) {
      return /^(Tab|Enter| |Escape|F10|Alt|ArrowLeft|ArrowRight|ArrowUp|ArrowDown|[a-zA-Z])$/.test(key);
    },
    key: function(e, down) {
      // Keys typed into the page's own controls stay theirs.
      var t = e.target;
      if (t && t !== document.body && t !== LumoraWeb.canvas && t !== document.documentElement) return;
      var chord = e.ctrlKey || e.metaKey || (e.altKey && e.key !== 'Alt');
      if (!LumoraWeb.ownKey(e.key) || (chord && e.key.length === 1)) return;
      e.preventDefault();
      var key = e.key, shift = e.shiftKey ? 1 : 0;
      LumoraWeb.enter(function() {
        ccall('lumora_web_key', null, ['string', 'number', 'number', 'number'],
              [key, down ? 1 : 0, shift, chord ? 1 : 0]);
      });
    },
    frameRequested: false,
    requestFrame: function() {
      if (LumoraWeb.frameRequested) return;
      LumoraWeb.frameRequested = true;
      requestAnimationFrame(function() {
        LumoraWeb.frameRequested = false;
        // A screen in the middle of a commit is not shown; the frame after it is.
        if (LumoraWeb.busy()) {
          LumoraWeb.enter(LumoraWeb.requestFrame);
          return;
        }
        _lumora_web_present();
      });
    },
    // What the page can ask about the storage: copies in flight, done, and the last failure.
    state: { pending: 0, written: 0, error: null },
    waiting: [],
    syncedTimes: null,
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
    // Copies the data folder to IndexedDB, one copy at a time, and calls done(error or null).
    // After the browser refused one copy nothing more is copied: the folder may then hold the
    // pages of a commit that failed, which must not reach the stored history. Every later save
    // fails too, until the page is loaded again from what the browser kept.
    sync: function(dir, done) {
      var state = LumoraWeb.state;
      if (state.error !== null) {
        done(state.error);
        return;
      }
      if (state.pending > 0) {
        LumoraWeb.waiting.push(function() { LumoraWeb.sync(dir, done); });
        return;
      }
      var times = LumoraWeb.changedSince(dir);
      if (!times) {
        done(null);
        return;
      }
      state.pending++;
      FS.syncfs(false, function(error) {
        state.pending--;
        var status = document.getElementById('storage');
        if (error) {
          state.error = String(error);
          status.textContent = 'The browser refused to keep the history (' + error + '), so ' +
                               'nothing can be saved now. Allow this site to keep data, free ' +
                               'some space, then reload the page.';
        } else {
          LumoraWeb.syncedTimes = times;
          state.written++;
        }
        done(error || null);
        if (LumoraWeb.waiting.length > 0) LumoraWeb.waiting.shift()();
      });
    },
    dir: '/data',
    deferring: false,
  },

  lumora_web_listen__deps: ['$LumoraWeb'],
  lumora_web_listen: function() {
    // Once a page: the program started again after an import finds its listeners in place,
    // and is told the room for its canvas as the first was.
    if (LumoraWeb.canvas) {
      LumoraWeb.fit();
      return;
    }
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
    function touch(kind) {
      return function(e) {
        e.preventDefault();
        var t = e.changedTouches[0] || last;
        if (!t) return;
        last = t;
        LumoraWeb.mouse(kind, t.clientX, t.clientY);
      };
    }
    canvas.addEventListener('touchstart', touch(1), { passive: false });
    canvas.addEventListener('touchmove', touch(0), { passive: false });
    canvas.addEventListener('touchend', touch(2), { passive: false });
    window.addEventListener('keydown', function(e) { LumoraWeb.key(e, true); });
    window.addEventListener('keyup', function(e) { LumoraWeb.key(e, false); });
    canvas.focus();
  },

  lumora_web_request_frame__deps: ['$LumoraWeb'],
  lumora_web_request_frame: function() { LumoraWeb.requestFrame(); },

  lumora_web_size_canvas__deps: ['$LumoraWeb'],
  lumora_web_size_canvas: function(width, height) {
    var canvas = LumoraWeb.canvas, dpr = window.devicePixelRatio || 1;
    canvas.width = width;
    canvas.height = height;
    canvas.style.width = (width / dpr) + 'px';
    canvas.style.height = (height / dpr) + 'px';
  },

  lumora_web_put_image__deps: ['$LumoraWeb'],
  lumora_web_put_image: function(rgba, width, height, left, top, right, bottom) {
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    LumoraWeb.context.putImageData(new ImageData(pixels, width, height), 0, 0, left, top,
                                   right - left, bottom - top);
    // For the page's tests and benchmarks: when the first frame was shown, and how many since.
    if (!window.lumoraFirstFrame) window.lumoraFirstFrame = performance.now();
    window.lumoraFrames = (window.lumoraFrames || 0) + 1;
  },

  lumora_web_message: function(text) {
    var line = document.getElementById('message');
    line.textContent = UTF8ToString(text);
    line.hidden = false;
  },

  lumora_web_open_storage__deps: ['$LumoraWeb', '$IDBFS'],
  lumora_web_open_storage: function(dirPointer) {
    var dir = UTF8ToString(dirPointer);
    LumoraWeb.dir = dir;
    // Marks of the start, for the benchmarks: main, lock, history read, program started.
    performance.mark('lumora-main');
    window.lumoraStorage = LumoraWeb.state;
    Module['lumoraRun'] = LumoraWeb.run;
    Module['lumoraWeb'] = LumoraWeb;  // for the page's tests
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
      performance.mark('lumora-locked');
      FS.mkdir(dir);
      FS.mount(IDBFS, {}, dir);
      FS.syncfs(true, function(error) {
        if (error) {
          refuse('The browser would not give Lumora its stored history (' + error + '). ' +
                 'Allow this site to keep data, then reload the page.');
          return;
        }
        performance.mark('lumora-history-read');
        LumoraWeb.syncedTimes = LumoraWeb.changedSince(dir) || {};
        var clock = new URLSearchParams(window.location.search).get('clock') || '';
        LumoraWeb.enter(function() {
          // What the start writes need not wait: the built-in history written on a first start
          // is written again if it is lost, and a checkpoint moves only what is kept already.
          // So the first frame comes first, and the copy right after it.
          LumoraWeb.deferring = true;
          try {
            ccall('lumora_web_start', null, ['string'], [clock]);
          } finally {
            LumoraWeb.deferring = false;
          }
          performance.mark('lumora-started');
          LumoraWeb.sync(dir, function() {});
        });
      });
      return new Promise(function() {});
    });
  },

  // fsync: a file of the history's folder is kept only once IndexedDB holds it, so SQLite's
  // commit (which syncs its log) succeeds only after the browser confirmed the write. This
  // replaces emscripten's own fsync, which copies the folder past the rule above.
  fd_sync__deps: ['$LumoraWeb', '$Asyncify', '$FS', '$IDBFS'],
  fd_sync: function(fd) {
    var stream = FS.getStream(fd);
    if (!stream) return {{{ cDefine('EBADF') }}};
    if (stream.node.mount.type !== IDBFS || LumoraWeb.deferring) return 0;
    return Asyncify.handleSleep(function(wakeUp) {
      LumoraWeb.sync(LumoraWeb.dir, function(error) {
        wakeUp(error ? {{{ cDefine('EIO') }}} : 0);
        Promise.resolve().then(LumoraWeb.drain);
      });
    });
  },
});
