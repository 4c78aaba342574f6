// The page's host of the magazine: loads the program and its file (and the
// issue's tables in it), queues the reader's keys, pointer and wheel for the
// machine, draws its frames, plays its sound, and shows its closing lines.
// Host calls from the program arrive as `Zul.*` (host/web/page.cpp).
'use strict';

const Zul = (() => {
  const params = new URLSearchParams(location.search);
  const stage = document.getElementById('stage');
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d');
  const hint = document.getElementById('hint');
  const message = document.getElementById('message');

  const EVENT = { KeyDown: 1, KeyUp: 2, Move: 3, Button: 4, Wheel: 5, Stop: 6, Blur: 7 };
  const events = [];
  const state = {
    output: '',          // the program's text output, as it came
    stdout: '',          // the same, standard output
    stderr: '',          // and standard error
    exitCode: null,      // set when the program has ended
    limitNs: params.has('test') ? 0 : -1,  // test mode: where the machine stops
    reachedNs: -1,       // test mode: where it stands
    frames: 0,           // frames shown
    firstFrameMs: null,  // when the first one was
    storing: false,      // the browser's store is being written
    started: false,      // the program runs
    printed: [],         // the prints, as text
  };

  const dpr = () => window.devicePixelRatio || 1;

  // --- Input -------------------------------------------------------------

  function modifiers(e) {
    return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0);
  }

  // The browser keeps its own keys (reload, full screen, developer tools,
  // and those with Ctrl or the logo key held), the machine gets the rest.
  function browsersKey(e) {
    return e.metaKey || e.code === 'F5' || e.code === 'F11' || e.code === 'F12' ||
           (e.ctrlKey && !e.altKey && ['KeyR', 'KeyW', 'KeyT', 'KeyL', 'KeyP'].includes(e.code));
  }

  function onKey(e) {
    startSound();
    if (browsersKey(e)) return;
    e.preventDefault();
    const chars = [...e.key];
    events.push({ kind: e.type === 'keydown' ? EVENT.KeyDown : EVENT.KeyUp, code: e.code,
                  text: chars.length === 1 ? chars[0].codePointAt(0) : 0, modifiers: modifiers(e) });
  }

  let last = null;  // the pointer's last place, for its motion
  function onMove(e) {
    const x = e.clientX * dpr(), y = e.clientY * dpr();
    const dx = last ? x - last[0] : 0, dy = last ? y - last[1] : 0;
    last = [x, y];
    events.push({ kind: EVENT.Move, x, y, dx, dy });
    const r = canvas.getBoundingClientRect();
    stage.classList.toggle('over-picture', e.clientX >= r.left && e.clientX < r.right &&
                                           e.clientY >= r.top && e.clientY < r.bottom);
  }

  function onButton(e) {
    if (e.button !== 0 && e.button !== 2) return;
    e.preventDefault();
    if (e.type === 'mousedown') startSound();
    events.push({ kind: EVENT.Button, button: (e.button === 0 ? 0 : 1) | (e.type === 'mousedown' ? 0x100 : 0) });
  }

  let wheelRest = 0;  // pixels short of a notch
  function onWheel(e) {
    e.preventDefault();
    const perNotch = e.deltaMode === 0 ? 100 : e.deltaMode === 1 ? 3 : 1;
    wheelRest += e.deltaY / perNotch;
    const notches = Math.trunc(wheelRest);
    wheelRest -= notches;
    if (notches) events.push({ kind: EVENT.Wheel, wheel: -notches });
  }

  window.addEventListener('keydown', onKey);
  window.addEventListener('keyup', onKey);
  stage.addEventListener('mousemove', onMove);
  stage.addEventListener('mousedown', onButton);
  stage.addEventListener('mouseup', onButton);
  stage.addEventListener('contextmenu', (e) => e.preventDefault());
  stage.addEventListener('wheel', onWheel, { passive: false });
  window.addEventListener('blur', () => events.push({ kind: EVENT.Blur }));
  // Where the page ends, the program ends: its exit steps run at its next wait.
  window.addEventListener('pagehide', () => events.push({ kind: EVENT.Stop }));

  // The machine takes one event into its Event (host/web/page.h).
  function nextEvent(ptr) {
    const e = events.shift();
    if (!e) return 0;
    const i32 = Module.HEAP32, f32 = Module.HEAPF32, p = ptr >> 2;
    i32[p] = e.kind;
    i32[p + 1] = e.text || 0;
    i32[p + 2] = e.modifiers || 0;
    i32[p + 3] = e.button || 0;
    f32[p + 4] = e.x || 0;
    f32[p + 5] = e.y || 0;
    f32[p + 6] = e.dx || 0;
    f32[p + 7] = e.dy || 0;
    i32[p + 8] = e.wheel || 0;
    if (e.code) Module.stringToUTF8(e.code, ptr + 36, 32);
    return 1;
  }

  // --- Picture -----------------------------------------------------------

  function outputSize() {
    return [Math.round(window.innerWidth * dpr()), Math.round(window.innerHeight * dpr())];
  }

  let placed = '';  // where the canvas stands, to restyle it only when that changes
  function show(ptr, w, h, x, y, aw, ah) {
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
    context.putImageData(new ImageData(new Uint8ClampedArray(Module.HEAPU8.buffer, ptr, w * h * 4), w, h), 0, 0);
    const d = dpr(), place = `${x / d},${y / d},${aw / d},${ah / d}`;
    if (place !== placed) {
      placed = place;
      Object.assign(canvas.style, { left: `${x / d}px`, top: `${y / d}px`, width: `${aw / d}px`, height: `${ah / d}px` });
    }
    if (state.firstFrameMs === null) state.firstFrameMs = performance.now();
    ++state.frames;
  }

  // --- Sound -------------------------------------------------------------

  const sound = { context: null, node: null, on: false, starting: false, underruns: 0, played: 0, echo: [] };
  const RATE_HZ = 49716;  // the chip's rate (pc::kOplRateHz)

  function startSound() {
    if (sound.starting || state.exitCode !== null) return;
    sound.starting = true;
    const context = new AudioContext({ sampleRate: RATE_HZ, latencyHint: 'interactive' });
    sound.context = context;
    const ready = () => { sound.on = true; hint.hidden = true; };
    if (context.audioWorklet) {
      context.audioWorklet.addModule('sound-worklet.js').then(() => {
        // In test mode the worklet hands back every block it plays.
        sound.node = new AudioWorkletNode(context, 'zulander-sound',
                                          { processorOptions: { echo: state.limitNs >= 0 } });
        sound.node.port.onmessage = (m) => {
          if (m.data.block) sound.echo.push(m.data.block);
          else Object.assign(sound, m.data);
        };
        sound.node.connect(context.destination);
        return context.resume();
      }).then(ready);
    } else {
      // Without the worklet (a page not served from a secure origin): the
      // same queue on the page's own thread.
      const queue = new SoundQueue(RATE_HZ);
      const node = context.createScriptProcessor(4096, 0, 1);
      node.onaudioprocess = (e) => { queue.pull(e.outputBuffer.getChannelData(0)); sound.underruns = queue.underruns; };
      node.connect(context.destination);
      sound.node = { port: { postMessage: (chunk) => queue.push(chunk) } };
      context.resume().then(ready);
    }
  }

  function play(ptr, count) {
    const samples = Module.HEAP16.subarray(ptr >> 1, (ptr >> 1) + count);
    const chunk = new Float32Array(count);
    for (let i = 0; i < count; ++i) chunk[i] = samples[i] / 32768;
    sound.node.port.postMessage(chunk, [chunk.buffer]);
  }

  // --- The ballot's store ------------------------------------------------

  const STORE = '/store';
  const CHILD_DRIVE = '/c';
  const files = document.getElementById('files');

  // The store's files, each as a download.
  function offerDownloads() {
    const FS = Module.FS;
    files.replaceChildren();
    for (const name of FS.readdir(STORE)) {
      const stat = FS.stat(`${STORE}/${name}`);
      if (!FS.isFile(stat.mode)) continue;
      const link = document.createElement('a');
      link.textContent = `Download ${name}`;
      link.download = name;
      link.href = URL.createObjectURL(new Blob([FS.readFile(`${STORE}/${name}`)]));
      files.appendChild(link);
    }
    files.hidden = !files.childElementCount;
  }

  // A whole change of the store's files: kept in the browser for good.
  function store() {
    state.storing = true;
    Module.FS.syncfs(false, () => {
      state.storing = false;
      offerDownloads();
    });
  }

  // --- Printing ------------------------------------------------------------

  const printout = document.getElementById('printout');

  // A print to the browser's print dialog, once the program has gone on (a
  // dialog holds the page). Lines end in CR LF; a form feed starts a page.
  function print(ptr, size) {
    const text = new TextDecoder('utf-8').decode(Module.HEAPU8.subarray(ptr, ptr + size));
    state.printed.push(text);
    printout.replaceChildren(...text.replace(/\r\n/g, '\n').split('\f').map((page) => {
      const sheet = document.createElement('div');
      sheet.className = 'sheet';
      sheet.textContent = page;
      return sheet;
    }));
    setTimeout(() => window.print(), 0);
  }

  // --- The program's text and its end -------------------------------------

  function text(ptr, size, error) {
    const t = new TextDecoder('utf-8').decode(Module.HEAPU8.subarray(ptr, ptr + size));
    state.output += t;
    if (error) state.stderr += t;
    else state.stdout += t;
  }

  function ended(code) {
    state.exitCode = code;
    hint.hidden = true;
    stage.hidden = true;
    if (sound.context) sound.context.close();
    message.textContent = `${state.output}\nThe magazine has ended.` +
                          (code ? ` (exit status ${code})` : '') + '\nReload the page to read it again.';
    message.hidden = false;
  }

  function plainMessage(text) {
    stage.hidden = true;
    message.textContent = text;
    message.hidden = false;
  }

  // --- The issue's tables ------------------------------------------------

  // The bytes a program's hook answers (pointer, and their count through `size`).
  function bytesOf(hook) {
    const size = Module._malloc(4);
    const ptr = hook(size);
    const bytes = Module.HEAPU8.slice(ptr, ptr + Module.HEAP32[size >> 2]);
    Module._free(size);
    return bytes;
  }

  // zulander-kit writes an issue's tables ahead of its content in the
  // program's file: "ZULTABLE", their count, and each as its name's length
  // (a byte), its name, its size and its bytes (counts 32-bit little-endian).
  // They go over the program's own (host/web/issue_tables.cpp) before it
  // starts, all of them or none: a file whose tables do not fit keeps the
  // program's, against which its content is then found damaged, and the
  // program ends as on the desktop. Answers why none were laid, or ''.
  function layTables(file) {
    const directory = new DataView(bytesOf(Module._zul_issue_tables).buffer);
    const tables = new Map();
    for (let p = 0; p < directory.byteLength; p += 12) {
      tables.set(Module.UTF8ToString(directory.getUint32(p, true)),
                 { at: directory.getUint32(p + 4, true), size: directory.getUint32(p + 8, true) });
    }
    let at = 0;
    const take = (n) => {
      if (n > file.length - at) throw new Error('its tables run past its end');
      at += n;
      return file.subarray(at - n, at);
    };
    const word = () => new DataView(take(4).slice().buffer).getUint32(0, true);
    const laid = new Map();
    try {
      if (String.fromCharCode(...take(8)) !== 'ZULTABLE') return 'it does not start with tables';
      const count = word();
      if (count !== tables.size) return `it has ${count} tables, the program ${tables.size}`;
      for (let i = 0; i < count; ++i) {
        const name = String.fromCharCode(...take(take(1)[0]));
        const size = word();
        const table = tables.get(name);
        if (!table || table.size !== size || laid.has(name)) return `its table ${name} (${size} bytes) does not fit`;
        laid.set(name, [table.at, take(size)]);
      }
    } catch (e) {
      return e.message;
    }
    for (const [address, bytes] of laid.values()) Module.HEAPU8.set(bytes, address);
    return '';
  }

  // --- Start ---------------------------------------------------------------

  function start() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      plainMessage('Zulander needs a browser with WebAssembly, which this one does not have (or has turned off).');
      return;
    }
    if (typeof AudioContext !== 'function') {
      plainMessage('Zulander needs a browser with Web Audio, which this one does not have (or has turned off).');
      return;
    }
    hint.hidden = false;
    // The program's file: a missing one is left out, and the program ends
    // as it does on the desktop without its file.
    const file = fetch('zulander.dat')
                     .then((r) => (r.ok ? r.arrayBuffer() : null)).catch(() => null);
    window.Module = {
      noInitialRun: true,
      print: (line) => console.log(line),
      printErr: (line) => console.warn(line),
      onRuntimeInitialized: () => file.then((data) => {
        const FS = Module.FS;
        FS.mkdir('/zulander');
        if (data) {
          const refused = layTables(new Uint8Array(data));
          if (refused) console.warn(`zulander.dat: ${refused}; the program keeps its own tables`);
          FS.writeFile('/zulander/zulander.dat', new Uint8Array(data));
        }
        // The program's current folder, where the ballot goes, and the
        // child's drive C:, in the browser's store, read back before the
        // program starts.
        for (const folder of [STORE, CHILD_DRIVE]) {
          FS.mkdir(folder);
          FS.mount(Module.IDBFS || IDBFS, {}, folder);
        }
        FS.syncfs(true, () => {
          FS.chdir(STORE);
          offerDownloads();
          state.started = true;
          Module.callMain([]);
        });
      }),
    };
    const script = document.createElement('script');
    script.src = 'zulander.js';
    document.body.appendChild(script);
  }

  // --- Test mode (?test): a clock the test moves --------------------------

  const test = {
    // Lets the machine run up to machine time `ns`.
    runTo(ns) { state.limitNs = ns; },
    text() { return Module.UTF8ToString(Module._zul_test_text()); },
    state() { return Array.from(bytesOf(Module._zul_test_state)); },
    frame() { return bytesOf(Module._zul_test_frame); },
    pixelLine() { return Module._zul_test_pixel_line(); },
    nowNs() { return Module._zul_test_now_ns(); },
    startSound,
  };

  start();

  return {
    nextEvent, outputSize, show, play, text, store, print, ended, test, state, sound,
    soundOn: () => sound.on,
    testLimitNs: () => state.limitNs,
    reached: (ns) => { state.reachedNs = ns; },
  };
})();
