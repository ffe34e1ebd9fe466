// The replay draws every vessel with its meshes at each recorded frame, the animation groups
// moved as the host moves them (rotation about a reference point and axis by angle x fraction,
// translation by shift x fraction, a child carried by its parent), over a ground grid, with each
// vessel's path as a line. The recorded numbers are in the simulator's left-handed frame; one
// mirror (z to -z) at the scene's root turns them into the library's right-handed one, so every
// number is used as recorded. Faces are drawn from both sides.
#include "sim/report/replay_page.h"

namespace sim {
namespace report {

// write_replay() finds @REPLAY@ first and @THREE@ only after the data's script element ends, so
// the two must keep this order; the page script comes last because it reads both. A recorded frame
// is an array: slot 0 the mesh set, 1 to 3 the position, 4 to 7 the attitude quaternion, then one
// fraction per component. A frame given as 0 repeats the one before and is filled in before
// drawing. Frames count from the vessel's first: with first 5, time index 7 reads frames[2].
// data-ready becomes 1 only at the script's end; the early returns set data-error instead.
const char *const kReplayBlock = R"BLOCK(
<section class="replay" id="replay" data-ready="0">
<h2>3-D replay</h2>
<div id="replay-view"></div>
<div class="replay-bar">
<button type="button" id="replay-play">Play</button>
<input type="range" id="replay-slider" min="0" max="1" step="any" value="0" list="replay-marks">
<datalist id="replay-marks"></datalist>
<span id="replay-time">0.0 s</span>
<label>speed <select id="replay-speed"><option>1</option><option selected>10</option><option>50</option></select> x</label>
<span class="replay-hint">drag to orbit the focus vessel, wheel to zoom; a click on a time plot moves here</span>
</div>
</section>
<style>
.replay { margin-top: 14px; background: #fff; border: 1px solid #ddd; border-radius: 4px; padding: 8px; }
.replay h2 { font-size: 16px; margin: 0 0 6px; }
#replay-view { position: relative; width: 100%; height: 480px; cursor: grab; }
.replay-bar { display: flex; gap: 10px; align-items: center; margin-top: 6px; }
#replay-slider { flex: 1; }
.replay-hint { color: #777; font-size: 12px; }
</style>
<script id="replay-data" type="application/json">@REPLAY@</script>
<script id="replay-library">@THREE@</script>
<script>
(function () {
  'use strict';
  var box = document.getElementById('replay');
  var R = JSON.parse(document.getElementById('replay-data').textContent);
  if (!window.THREE) { box.setAttribute('data-error', 'no 3-D library'); box.querySelector('h2').textContent += ' (not available: the 3-D library was missing when the program was built)'; return; }
  if (!R.times.length) { box.setAttribute('data-error', 'no frames'); return; }
  var view = document.getElementById('replay-view');
  var W = view.clientWidth || 900, H = view.clientHeight || 480;
  var SKY = 0xbcd4ea;
  var renderer = new THREE.WebGLRenderer({antialias: true, preserveDrawingBuffer: true});
  renderer.setPixelRatio(1);
  renderer.setSize(W, H);
  renderer.setClearColor(SKY);
  view.appendChild(renderer.domElement);
  var scene = new THREE.Scene();
  var camera = new THREE.PerspectiveCamera(45, W / H, 0.05, 60000);
  scene.add(new THREE.HemisphereLight(0xffffff, 0x606050, 0.85));
  var sun = new THREE.DirectionalLight(0xffffff, 0.65);
  sun.position.set(0.4, 1, 0.3);
  scene.add(sun);
  var ground = new THREE.Mesh(new THREE.PlaneGeometry(60000, 60000), new THREE.MeshLambertMaterial({color: 0x93a36f}));
  ground.rotation.x = -Math.PI / 2;
  ground.position.y = -0.03;
  scene.add(ground);
  var grid = new THREE.GridHelper(2000, 100, 0x6f7d55, 0x7f8d62);
  scene.add(grid);
  var root = new THREE.Group();           // the simulator's frame: x east, y up, z north
  root.scale.set(1, 1, -1);
  scene.add(root);

  // geometry and materials, once per mesh
  var built = {};
  function parts(name) {
    if (built[name]) return built[name];
    var m = R.meshes[name];
    built[name] = !m ? [] : m.groups.map(function (g) {
      if (!g.i.length) return null;
      var geo = new THREE.BufferGeometry();
      geo.setAttribute('position', new THREE.Float32BufferAttribute(g.v, 3));
      geo.setIndex(g.i);
      geo = geo.toNonIndexed();
      geo.computeVertexNormals();
      var c = m.materials[g.m] || [0.6, 0.6, 0.6, 1];
      var mat = new THREE.MeshLambertMaterial({color: new THREE.Color(c[0], c[1], c[2]), side: THREE.DoubleSide,
        transparent: c[3] < 1, opacity: c[3], depthWrite: c[3] >= 1});
      return {geo: geo, mat: mat};
    });
    return built[name];
  }

  function identity(m) { return m.identity(); }
  function local(c, f) {
    var m = new THREE.Matrix4();
    if (c.type === 'r') {
      var a = new THREE.Vector3(c.axis[0], c.axis[1], c.axis[2]);
      if (a.lengthSq() === 0) return m;
      a.normalize();
      m.makeTranslation(c.ref[0], c.ref[1], c.ref[2]);
      m.multiply(new THREE.Matrix4().makeRotationAxis(a, c.angle * f));
      m.multiply(new THREE.Matrix4().makeTranslation(-c.ref[0], -c.ref[1], -c.ref[2]));
    } else if (c.type === 't') {
      m.makeTranslation(c.shift[0] * f, c.shift[1] * f, c.shift[2] * f);
    }
    return m;
  }

  // one object per vessel; one child per mesh set it has had, each mesh a group of parts
  var vessels = R.vessels.map(function (v, index) {
    for (var i = 1; i < v.frames.length; ++i) if (v.frames[i] === 0) v.frames[i] = v.frames[i - 1];
    var obj = new THREE.Group();
    root.add(obj);
    var sets = v.sets.map(function (list) {
      var holder = new THREE.Group();
      var meshes = list.map(function (use) {
        var o = new THREE.Group();
        o.position.set(use.offset[0], use.offset[1], use.offset[2]);
        holder.add(o);
        return parts(use.mesh).map(function (p) {
          if (!p) return null;
          var mm = new THREE.Mesh(p.geo, p.mat);
          mm.matrixAutoUpdate = false;
          o.add(mm);
          return mm;
        });
      });
      holder.visible = false;
      obj.add(holder);
      return {holder: holder, meshes: meshes};
    });
    var path = [];
    v.frames.forEach(function (f) { if (f[1] !== null) path.push(new THREE.Vector3(f[1], f[2], f[3])); });
    if (path.length > 1) {
      var line = new THREE.Line(new THREE.BufferGeometry().setFromPoints(path),
        new THREE.LineBasicMaterial({color: index === 0 ? 0xc0392b : 0x2c3e90}));
      root.add(line);
    }
    return {data: v, obj: obj, sets: sets};
  });
  var focus = vessels.filter(function (v) { return v.data.name === R.focus; })[0] || vessels[0];

  function frameAt(t) {
    var lo = 0, hi = R.times.length - 1;
    while (lo < hi) { var mid = (lo + hi + 1) >> 1; if (R.times[mid] <= t + 1e-6) lo = mid; else hi = mid - 1; }
    return lo;
  }

  function pose(v, k) {
    var f = v.data.frames[k - v.data.first];
    v.sets.forEach(function (s) { s.holder.visible = false; });
    if (!f || f[1] === null) { v.obj.visible = false; return false; }
    v.obj.visible = true;
    v.obj.position.set(f[1], f[2], f[3]);
    v.obj.quaternion.set(f[4], f[5], f[6], f[7]);
    var set = v.sets[f[0]];
    set.holder.visible = true;
    set.meshes.forEach(function (groups) { groups.forEach(function (g) { if (g) identity(g.matrix); }); });
    var comps = v.data.components, own = comps.map(function (c, i) { return local(c, f[8 + i]); });
    comps.forEach(function (c, i) {
      var m = own[i].clone();
      for (var p = c.parent, depth = 0; p >= 0 && depth < 64; p = comps[p].parent, ++depth) m.premultiply(own[p]);
      var groups = set.meshes[c.mesh];
      if (!groups) return;
      c.groups.forEach(function (g) { if (groups[g]) groups[g].matrix.premultiply(m); });
    });
    set.meshes.forEach(function (groups) { groups.forEach(function (g) { if (g) g.matrixWorldNeedsUpdate = true; }); });
    return true;
  }

  // the camera orbits the focus vessel
  var orbit = {az: 2.4, el: 0.32, dist: 38};
  var target = new THREE.Vector3();
  function place() {
    if (focus && focus.obj.visible) {
      target.set(0, 0, 0);
      root.updateMatrixWorld(true);
      focus.obj.localToWorld(target);
    }
    var ce = Math.cos(orbit.el);
    camera.position.set(target.x + orbit.dist * ce * Math.sin(orbit.az), target.y + orbit.dist * Math.sin(orbit.el),
                        target.z + orbit.dist * ce * Math.cos(orbit.az));
    if (camera.position.y < 0.5) camera.position.y = 0.5;
    camera.lookAt(target);
    grid.position.set(Math.round(target.x / 20) * 20, 0, Math.round(target.z / 20) * 20);
  }

  var slider = document.getElementById('replay-slider'), label = document.getElementById('replay-time');
  var t0 = R.times[0], t1 = R.times[R.times.length - 1], now = t0, playing = false;
  slider.min = t0;
  slider.max = t1;
  var marks = document.getElementById('replay-marks');
  vessels.forEach(function (v) {
    if (v.data.first > 0) { var o = document.createElement('option'); o.value = R.times[v.data.first]; marks.appendChild(o); }
  });

  function draw(t) {
    now = Math.max(t0, Math.min(t1, t));
    var k = frameAt(now), shown = 0;
    vessels.forEach(function (v) { if (pose(v, k)) ++shown; });
    place();
    renderer.render(scene, camera);
    slider.value = now;
    label.textContent = now.toFixed(1) + ' s';
    box.setAttribute('data-time', now.toFixed(3));
    box.setAttribute('data-vessels-shown', shown);
  }

  // the time plots share a crosshair: the replay's time shows on them, and a click there moves it
  function showOnPlots(t) {
    if (!window.uPlot || !uPlot.sync) return;
    (uPlot.sync('time').plots || []).forEach(function (u) {
      var x = u.valToPos(t, 'x');
      if (isFinite(x) && x >= 0) u.setCursor({left: x, top: Math.max(u.cursor.top || 0, 1)});
    });
  }
  function setTime(t, fromPlots) {
    draw(t);
    if (!fromPlots) showOnPlots(now);
    window.dispatchEvent(new CustomEvent('replay-time', {detail: {t: now}}));
  }
  document.addEventListener('click', function (e) {
    if (!window.uPlot || !uPlot.sync) return;
    (uPlot.sync('time').plots || []).forEach(function (u) {
      if (u.over && u.over.contains(e.target) && u.cursor.left >= 0) setTime(u.posToVal(u.cursor.left, 'x'), true);
    });
  });
  window.addEventListener('report-time', function (e) { if (e.detail) setTime(e.detail.t, true); });
  slider.addEventListener('input', function () { setTime(parseFloat(slider.value)); });

  var play = document.getElementById('replay-play'), speed = document.getElementById('replay-speed'), last = null;
  play.addEventListener('click', function () {
    playing = !playing;
    play.textContent = playing ? 'Pause' : 'Play';
    if (playing && now >= t1) now = t0;
    last = null;
  });
  function tick(ms) {
    if (playing) {
      if (last !== null) setTime(now + (ms - last) / 1000 * parseFloat(speed.value));
      if (now >= t1) { playing = false; play.textContent = 'Play'; }
      last = ms;
    }
    requestAnimationFrame(tick);
  }

  var drag = null;
  view.addEventListener('mousedown', function (e) { drag = {x: e.clientX, y: e.clientY}; e.preventDefault(); });
  window.addEventListener('mouseup', function () { drag = null; });
  window.addEventListener('mousemove', function (e) {
    if (!drag) return;
    orbit.az -= (e.clientX - drag.x) * 0.008;
    orbit.el = Math.max(-0.2, Math.min(1.5, orbit.el + (e.clientY - drag.y) * 0.008));
    drag = {x: e.clientX, y: e.clientY};
    draw(now);
  });
  view.addEventListener('wheel', function (e) {
    orbit.dist = Math.max(3, Math.min(5000, orbit.dist * Math.exp(e.deltaY * 0.001)));
    draw(now);
    e.preventDefault();
  }, {passive: false});

  var start = /[#&]t=([0-9.eE+-]+)/.exec(location.hash);
  draw(start ? parseFloat(start[1]) : t0);
  // how much of the picture is not sky: the test's proof that the scene was drawn
  var gl = renderer.getContext(), px = new Uint8Array(W * H * 4), drawn = 0;
  gl.readPixels(0, 0, W, H, gl.RGBA, gl.UNSIGNED_BYTE, px);
  var sky = new THREE.Color(SKY);
  for (var i = 0; i < px.length; i += 4)
    if (Math.abs(px[i] - sky.r * 255) + Math.abs(px[i + 1] - sky.g * 255) + Math.abs(px[i + 2] - sky.b * 255) > 12) ++drawn;
  box.setAttribute('data-drawn-pixels', drawn);
  box.setAttribute('data-frames', R.times.length);
  box.setAttribute('data-ready', '1');
  requestAnimationFrame(tick);
})();
</script>
)BLOCK";

}  // namespace report
}  // namespace sim
