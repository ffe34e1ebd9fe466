// The report page's markup, styles and drawing script. The charts are drawn with the inlined
// charting library from the run's data when the page opens: time plots share one crosshair
// and one zoom (drag to zoom, double-click to reset), events are marked on every time plot in
// their kind's colour with a short label where there is room, the kinds toggled from one
// legend, and the legends read out the values under the crosshair. The 3-D replay, written
// last into the file, is shown right below the summary.
#include "sim/report/report_page.h"

namespace sim {
namespace report {

// Page template whose @LIBRARY_STYLES@, @SECTIONS@, @DATA@ and @LIBRARY_SCRIPT@ marks stand where
// content is substituted. The data must be valid JSON without a closing script tag, which would
// end its element early. It and the library precede the drawing script, which uses both as it
// runs. Script order matters: the event table sets each event's number and row before applyKinds
// and the markers read them, and the attitude chart must be built before its heading attributes
// are written, since unwrap sets those values. For example, headings 350 then 10 differ by over
// 180, so turns becomes 1 and 370 is plotted, read back as 10.
const char *const kReportPage = R"PAGE(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>tavrin-sim report</title>
<style>@LIBRARY_STYLES@</style>
<style>
body { font: 14px/1.4 sans-serif; margin: 16px 24px; color: #222; background: #fafafa;
  display: flex; flex-direction: column; }
body > * { order: 1; }
body > header { order: -2; }
body > .replay { order: -1; }
body > table { align-self: flex-start; }
.kinds { display: flex; flex-wrap: wrap; gap: 14px; margin: 4px 0 8px; font-size: 13px; }
.kinds label { cursor: pointer; white-space: nowrap; }
.kinds .swatch { display: inline-block; width: 10px; height: 10px; margin: 0 4px 0 2px; border-radius: 2px; vertical-align: baseline; }
table.events tr.off { display: none; }
h1 { font-size: 20px; margin: 0 0 4px; }
h2 { font-size: 16px; margin: 18px 0 6px; }
.sub { color: #666; margin-bottom: 12px; }
.grid { display: grid; grid-template-columns: repeat(auto-fill, minmax(600px, 1fr)); gap: 14px; }
figure.chart { margin: 0; background: #fff; border: 1px solid #ddd; border-radius: 4px; padding: 8px; min-width: 0; }
figcaption { font-weight: bold; margin-bottom: 4px; }
.uplot { width: 100%; }
.u-legend { font-size: 12px; text-align: left; }
.u-legend.u-inline { display: flex; flex-wrap: wrap; }
.u-legend.u-inline tr { margin-right: 10px; white-space: nowrap; }
.ev-mark { position: absolute; top: 0; width: 7px; margin-left: -3px; height: 100%; cursor: help; }
table.summary, table.events { border-collapse: collapse; margin-bottom: 14px; background: #fff; }
table.summary td, table.events td, table.events th { border: 1px solid #ddd; padding: 3px 8px; }
table.summary td:first-child { color: #555; }
table.events th { background: #f0f0f0; text-align: left; }
table.events td.num { text-align: right; font-variant-numeric: tabular-nums; }
.failed { color: #b00; font-weight: bold; }
.warning { background: #fff3cd; border: 1px solid #e0b100; color: #6b4e00; padding: 6px 10px; margin: 0 0 10px; border-radius: 4px; font-weight: bold; }
.note { color: #666; font-size: 12px; }
</style>
</head>
<body>
<header>
<h1 id="title">tavrin-sim report</h1>
<div class="sub" id="subtitle"></div>
<div id="flight-warnings"></div>
<table class="summary" id="summary"></table>
</header>
<h2>Plots</h2>
<div class="kinds" id="event-kinds"></div>
<div class="grid" id="charts">
<figure class="chart" id="chart-flight"><figcaption>Altitude, airspeed and vertical speed</figcaption></figure>
<figure class="chart" id="chart-attitude"><figcaption>Attitude: pitch, bank and heading</figcaption></figure>
<figure class="chart" id="chart-nav"><figcaption>Navigation modes, ground contact and view</figcaption></figure>
<figure class="chart" id="chart-rotor"><figcaption>Engine and rotor</figcaption></figure>
<figure class="chart" id="chart-mass"><figcaption>Mass and propellant</figcaption></figure>
<figure class="chart" id="chart-needles"><figcaption>Instrument needles (animation states)</figcaption></figure>
<figure class="chart" id="chart-track"><figcaption>Ground track of every vessel (equal scale)</figcaption></figure>
</div>
@SECTIONS@
<h2>Vessels</h2>
<table class="summary" id="vessels"></table>
<h2>Events</h2>
<div class="note" id="events-note"></div>
<table class="events" id="event-table"><thead><tr><th>#</th><th>time [s]</th><th>frame</th><th>vessel</th><th>kind</th><th>what</th></tr></thead><tbody></tbody></table>
<script id="run-data" type="application/json">@DATA@</script>
<script>@LIBRARY_SCRIPT@</script>
<script>
(function () {
  'use strict';
  var data = JSON.parse(document.getElementById('run-data').textContent);
  var S = data.summary, T = data.telemetry;
  var COLORS = ['#1f77b4', '#d62728', '#2ca02c', '#ff7f0e', '#9467bd', '#8c564b', '#e377c2', '#17becf', '#7f7f7f', '#bcbd22'];
  // events by kind, each in its colour, the first three shown at first; a marker on the time
  // plots for what the focus vessel (whose telemetry they show) did and what was done to it, and
  // for every store's release
  var KINDS = [{kind: 'flight', title: 'flight (contact, engine, envelope)', color: '#d62728', on: true},
    {kind: 'stores', title: 'stores released', color: '#9467bd', on: true},
    {kind: 'plan', title: 'flight plan', color: '#1f77b4', on: true},
    {kind: 'keys', title: 'keys', color: '#2ca02c', on: false},
    {kind: 'sound', title: 'sound', color: '#ff7f0e', on: false},
    {kind: 'meshes', title: 'mesh set', color: '#7f7f7f', on: false}];
  var KIND = {};
  KINDS.forEach(function (k) { KIND[k.kind] = k; });
  function kindOf(e) { return KIND[e.kind] || KIND.flight; }
  function marked(e) { return e.vessel === (S.focus || {}).vessel || e.kind === 'stores'; }
  var MAX_MARKERS = 300, LABEL_GAP = 6, LABEL_ROWS = 3;   // gap between labels [px]
  var charts = [], drawn = 0;

  function el(name, attrs, parent, text) {
    var e = document.createElement(name);
    for (var k in attrs || {}) e.setAttribute(k, attrs[k]);
    if (text !== undefined) e.textContent = text;
    if (parent) parent.appendChild(e);
    return e;
  }
  function num(v, digits) { return typeof v === 'number' && isFinite(v) ? v.toFixed(digits) : ''; }
  function row(table, cells) {
    var tr = el('tr', {}, table);
    cells.forEach(function (c) { el('td', c.cls ? {'class': c.cls} : {}, tr, c.text === undefined ? c : c.text); });
    return tr;
  }

  // heading, summary and the vessels
  document.title = 'tavrin-sim: ' + S.scenario + ' (' + S.outcome + ')';
  document.getElementById('title').textContent = 'tavrin-sim: ' + S.scenario;
  var sub = document.getElementById('subtitle');
  sub.textContent = S.file + ' - ' + S.outcome + (S.message ? ': ' + S.message : '') + ' - ' + S.program + ' ' + S.version;
  if (S.outcome === 'failed') sub.className = 'sub failed';
  var F = S.focus || {}, who = F.vessel ? ' (' + F.vessel + ')' : '';
  var FL = S.flight || {impacts: [], envelope_limits: [], warnings: []};
  var warnings = document.getElementById('flight-warnings');
  FL.warnings.forEach(function (w) { el('div', {'class': 'warning'}, warnings, 'Warning: ' + w); });
  function listed(items, total, text) {
    if (!total) return 'none';
    var shown = items.slice(0, 6).map(text).join('; ');
    return total + ': ' + shown + (total > 6 ? '; ...' : '');
  }
  var summary = document.getElementById('summary');
  [['flight', (FL.focus_result || '-') + who],
   ['impacts', listed(FL.impacts, FL.impacts_total, function (i) {
     return i.vessel + ' ' + num(i.t_s, 2) + ' s, ' + num(-i.vspeed_mps, 1) + ' m/s down' + (i.crash ? ' (crash)' : ''); })],
   ['envelope limits', listed(FL.envelope_limits, FL.envelope_limits_total, function (e) {
     return e.vessel + ' at ' + num(e.t_s, 2) + ' s, ' + num(e.airspeed_mps, 1) + ' m/s'; })],
   ['simulated time', num(S.simulated_s, 1) + ' s in ' + S.frames + ' frames'],
   ['real-time factor', num(S.simulated_per_wall_second, 1) + ' x (' + num(S.run_wall_clock_s, 2) + ' s of wall clock)'],
   ['max altitude', num(F.max_altitude_m, 1) + ' m' + who],
   ['max airspeed', num(F.max_airspeed_mps, 1) + ' m/s' + who],
   ['propellant used', num(F.propellant_used_kg, 1) + ' kg, refuelled ' + num(F.propellant_added_kg, 1) + ' kg' + who],
   ['mass', num(F.mass_start_kg, 0) + ' -> ' + num(F.mass_end_kg, 0) + ' kg' + who],
   ['vessels', S.vessels.length + ', of them ' + S.stores_released + ' released while flying'],
   ['flight plan', S.plan_fired + ' of ' + S.plan_actions + ' actions']
  ].forEach(function (r) { row(summary, r); });
  var vt = document.getElementById('vessels');
  row(vt, ['vessel', 'class', 'from', 'max altitude [m]', 'max airspeed [m/s]', 'propellant used [kg]', 'at the end']);
  var MAX_VESSEL_ROWS = 200;
  S.vessels.slice(0, MAX_VESSEL_ROWS).forEach(function (v) {
    row(vt, [v.name, v['class'], v.from_scenario ? 'scenario' : 'released at ' + num(v.created_at_s, 2) + ' s',
      {text: num(v.max_altitude_m, 1), cls: 'num'}, {text: num(v.max_airspeed_mps, 1), cls: 'num'},
      {text: num(v.propellant_used_kg, 1), cls: 'num'},
      v.exists_at_end ? (v.landed ? 'landed' : 'flying') : 'gone']);
  });
  if (S.vessels.length > MAX_VESSEL_ROWS)
    row(vt, ['and ' + (S.vessels.length - MAX_VESSEL_ROWS) + ' more in summary.json', '', '', '', '', '', '']);

  // the event table, numbered; a marker's hover text carries the same number
  var tbody = document.querySelector('#event-table tbody');
  var kept = 0;
  data.events.forEach(function (e, i) {
    e.n = i + 1;
    kept += e.count;
    var tr = row(tbody, [{text: String(e.n), cls: 'num'}, {text: num(e.t, 3), cls: 'num'}, {text: String(e.frame), cls: 'num'},
      e.vessel, kindOf(e).kind, e.label]);
    tr.setAttribute('data-type', e.type);
    tr.setAttribute('data-kind', kindOf(e).kind);
    tr.cells[4].style.color = kindOf(e).color;
    e.tr = tr;
  });
  var table = document.getElementById('event-table');
  table.setAttribute('data-rows', String(data.events.length));
  table.setAttribute('data-events', String(kept));
  document.getElementById('events-note').textContent = (kept < data.events_total ?
    'The first ' + kept + ' of ' + data.events_total + ' events; events.jsonl has them all.' :
    kept + ' events, as in events.jsonl.') + ' A mesh set rebuilt one mesh at a time is one row.' +
    ' The kinds ticked above the plots are listed.';
  var markers = data.events.filter(marked).slice(0, MAX_MARKERS);

  // the legend of the kinds: ticking one shows its markers and its rows
  var legend = document.getElementById('event-kinds');
  el('span', {}, legend, 'Events:');
  function applyKinds() {
    data.events.forEach(function (e) { e.tr.className = kindOf(e).on ? '' : 'off'; });
    charts.forEach(function (c) { c.redraw(false, false); });
    legend.setAttribute('data-on', KINDS.filter(function (k) { return k.on; }).map(function (k) { return k.kind; }).join(','));
  }
  KINDS.forEach(function (k) {
    var n = 0;
    data.events.forEach(function (e) { if (kindOf(e) === k) n += e.count; });
    var label = el('label', {'data-kind': k.kind}, legend);
    var box = el('input', {type: 'checkbox', id: 'kind-' + k.kind}, label);
    box.checked = k.on;
    box.addEventListener('change', function () { k.on = box.checked; applyKinds(); });
    el('span', {'class': 'swatch', style: 'background:' + k.color}, label);
    label.appendChild(document.createTextNode(k.title + ' (' + n + ')'));
  });
  applyKinds();

  function column(name) {
    if (!T) return null;
    var i = T.columns.indexOf(name);
    return i < 0 ? null : T.data[i];
  }
  function width(fig) { return Math.max(420, fig.clientWidth - 18); }

  // Vertical lines at the marked events, numbered; hovering one shows what happened.
  function markerPlugin() {
    var marks = [];
    return {hooks: {
      ready: function (u) {
        markers.forEach(function (e) {
          var d = el('div', {'class': 'ev-mark', 'data-kind': kindOf(e).kind,
            title: '#' + e.n + ' ' + num(e.t, 2) + ' s ' + e.vessel + ': ' + e.label}, u.over);
          marks.push([e, d]);
        });
      },
      draw: function (u) {
        var ctx = u.ctx, top = u.bbox.top, h = u.bbox.height, dpr = window.devicePixelRatio || 1;
        var labelEnd = [], labels = 0;   // per label row, where the last label drawn in it ends
        for (var r = 0; r < LABEL_ROWS; ++r) labelEnd.push(-Infinity);
        ctx.save();
        ctx.setLineDash([3 * dpr, 3 * dpr]);
        ctx.font = (10 * dpr) + 'px sans-serif';
        ctx.textAlign = 'left';
        marks.forEach(function (m) {
          var e = m[0], k = kindOf(e), x = u.valToPos(e.t, 'x', true);
          var visible = k.on && e.t >= u.scales.x.min && e.t <= u.scales.x.max;
          m[1].style.display = visible ? '' : 'none';
          if (!visible) return;
          m[1].style.left = u.valToPos(e.t, 'x') + 'px';
          ctx.strokeStyle = k.color;
          ctx.globalAlpha = 0.6;
          ctx.beginPath();
          ctx.moveTo(x, top);
          ctx.lineTo(x, top + h);
          ctx.stroke();
          // a label only where it does not run into the one before it; the rest on hover
          var text = e.short + (e.count > 1 ? ' x' + e.count : '');
          for (var r = 0; r < LABEL_ROWS; ++r) {
            if (x < labelEnd[r] + LABEL_GAP * dpr) continue;
            ctx.globalAlpha = 1;
            ctx.fillStyle = k.color;
            ctx.fillText(text, x + 2 * dpr, top + (10 + 11 * r) * dpr);
            labelEnd[r] = x + 2 * dpr + ctx.measureText(text).width;
            ++labels;
            break;
          }
        });
        ctx.restore();
        u.root.parentNode.setAttribute('data-labels', String(labels));
      }
    }};
  }

  // zoom on one time plot zooms them all
  var syncing = false;
  function syncZoom(u, key) {
    if (key !== 'x' || syncing) return;
    syncing = true;
    charts.forEach(function (c) { if (c !== u && c.timeAxis) c.setScale('x', {min: u.scales.x.min, max: u.scales.x.max}); });
    syncing = false;
  }

  // A time plot. series: [{col, label, scale, color, map}]; scales: {key: {title, side, range}}.
  function timeChart(id, series, scales) {
    var fig = document.getElementById(id);
    var t = column('t_s');
    series = series.filter(function (s) { return column(s.col) && column(s.col).some(function (v) { return v !== null; }); });
    if (!t || !series.length) { el('div', {'class': 'note'}, fig, 'nothing recorded'); fig.setAttribute('data-points', '0'); return; }
    var cols = [t], points = 0;
    series.forEach(function (s) {
      var c = column(s.col);
      if (s.map) c = c.map(function (v) { return v === null ? null : s.map(v); });
      if (s.whole) c = s.whole(c);
      c.forEach(function (v) { if (v !== null) ++points; });
      cols.push(c);
    });
    var axes = [{label: 'simulated time [s]', scale: 'x'}];
    var sc = {x: {time: false}};
    Object.keys(scales).forEach(function (k, i) {
      var a = scales[k];
      sc[k] = a.range ? {range: a.range} : {};
      axes.push({scale: k, label: a.title, side: a.side === 'right' ? 1 : 3, grid: {show: i === 0},
        values: a.values, splits: a.splits, size: a.size || 60});
    });
    var u = new uPlot({
      width: width(fig), height: 280,
      cursor: {sync: {key: 'time', scales: ['x', null]}, drag: {x: true, y: false}},
      scales: sc, axes: axes, legend: {live: true},
      series: [{label: 't [s]', value: function (u, v) { return v === null ? '' : v.toFixed(2); }}].concat(series.map(function (s, i) {
        return {label: s.label, scale: s.scale, stroke: s.color || COLORS[i % COLORS.length], width: 1.5,
          points: s.points, value: s.value || function (u, v) { return v === null ? '-' : +v.toPrecision(5) + ''; }};
      })),
      plugins: [markerPlugin()],
      hooks: {setScale: [syncZoom]}
    }, cols, fig);
    u.timeAxis = true;
    charts.push(u);
    fig.setAttribute('data-points', String(points));
    ++drawn;
  }

  var m = {title: 'altitude [m]'}, mps = {title: 'speed [m/s]', side: 'right'};
  timeChart('chart-flight', [
    {col: 'alt_m', label: 'altitude [m]', scale: 'm'},
    {col: 'airspeed_mps', label: 'airspeed [m/s]', scale: 'mps'},
    {col: 'vspeed_mps', label: 'vertical speed [m/s]', scale: 'mps'}], {m: m, mps: mps});
  // heading through north never jumps across the plot: unwrapped (going on past 360 or below 0,
  // the axis and the legend reading it back in 0..360) while it stays within two turns, else
  // drawn in 0..360 with its line broken at each wrap
  var MAX_UNWRAPPED = 720, headingWraps = 0, headingUnwrapped = true;
  function unwrap(c) {
    var out = c.slice(), broken = c.slice(), turns = 0, prev = null, lo = Infinity, hi = -Infinity;
    for (var i = 0; i < c.length; ++i) {
      if (c[i] === null) continue;
      var wrap = prev !== null && Math.abs(c[i] - prev) > 180;
      if (wrap) { turns += c[i] > prev ? -1 : 1; ++headingWraps; broken[i] = null; }
      prev = c[i];
      out[i] = c[i] + 360 * turns;
      lo = Math.min(lo, out[i]); hi = Math.max(hi, out[i]);
    }
    headingUnwrapped = hi - lo <= MAX_UNWRAPPED;
    return headingUnwrapped ? out : broken;
  }
  function compass(v) { return ((v % 360) + 360) % 360; }
  function headingStep(u) { return u.scales.hdg.max - u.scales.hdg.min > 360 ? 90 : 45; }
  timeChart('chart-attitude', [
    {col: 'pitch_deg', label: 'pitch [deg]', scale: 'deg'},
    {col: 'bank_deg', label: 'bank [deg]', scale: 'deg'},
    {col: 'heading_deg', label: 'heading [deg]', scale: 'hdg', whole: unwrap,
      value: function (u, v) { return v === null ? '-' : compass(v).toFixed(1); }}],
    {deg: {title: 'pitch, bank [deg]'}, hdg: {title: 'heading [deg]', side: 'right',
      range: function (u, min, max) {
        if (!headingUnwrapped || min === null || !isFinite(min)) return [0, 360];
        var lo = Math.floor(min / 45) * 45, hi = Math.ceil(max / 45) * 45;
        return hi - lo < 90 ? [lo, lo + 90] : [lo, hi];
      },
      splits: function (u) {
        var step = headingStep(u), out = [];
        for (var v = Math.ceil(u.scales.hdg.min / step) * step; v <= u.scales.hdg.max + 1e-9; v += step) out.push(v);
        return out;
      },
      values: function (u, vals) { return vals.map(function (v) { return compass(v).toFixed(0); }); }}});
  // on/off states, each in a lane of its own
  var LANES = [['nav_killrot', 'kill rotation'], ['nav_hlevel', 'level horizon'], ['nav_holdalt', 'hold altitude'],
    ['ground_contact', 'ground contact'], ['landed', 'landed'], ['camera_internal', 'cockpit view']];
  timeChart('chart-nav', LANES.map(function (l, i) {
    return {col: l[0], label: l[1], scale: 'lane', map: function (v) { return i + 0.7 * v; },
      value: function (u, v) { return v === null ? '-' : (v - i > 0.35 ? 'on' : 'off'); }};
  }), {lane: {title: 'off low, on high', size: 110, range: [-0.3, LANES.length],
    splits: function () { return LANES.map(function (l, i) { return i + 0.35; }); },
    values: function (u, vals) { return vals.map(function (v) { var l = LANES[Math.round(v - 0.35)]; return l ? l[1] : ''; }); }}});
  timeChart('chart-rotor', [
    {col: 'rotor_level', label: 'rotor thrust level', scale: 'level'},
    {col: 'anim_rotor_at_speed', label: 'at-speed light', scale: 'level'},
    {col: 'snd_engine', label: 'engine sound', scale: 'level'},
    {col: 'rotor_turn', label: 'rotor turn per step [turns]', scale: 'level'},
    {col: 'rotor_max_n', label: 'rotor thrust limit [kN]', scale: 'kn', map: function (v) { return v / 1000; }}],
    {level: {title: 'level, state [0..1]'}, kn: {title: 'thrust limit [kN]', side: 'right'}});
  var mass = [{col: 'mass_kg', label: 'mass [kg]', scale: 'kg'}];
  (T ? T.columns : []).forEach(function (c) {
    if (/^prop_.*_kg$/.test(c)) mass.push({col: c, label: c.slice(5, -3) + ' propellant [kg]', scale: 'kg'});
  });
  timeChart('chart-mass', mass, {kg: {title: 'mass [kg]'}});
  document.getElementById('chart-attitude').setAttribute('data-heading-wraps', String(headingWraps));
  document.getElementById('chart-attitude').setAttribute('data-heading', headingUnwrapped ? 'unwrapped' : 'broken');
  timeChart('chart-needles', ['rotor_gauge_left', 'rotor_gauge_right', 'pitch_needle', 'altimeter_fine',
    'altimeter_coarse', 'compass', 'attitude_pitch', 'attitude_bank', 'clock_seconds', 'airspeed'].map(function (n) {
    return {col: 'anim_' + n, label: n.replace(/_/g, ' '), scale: 'state'};
  }), {state: {title: 'animation state [0..1]'}});

  // ground tracks: metres east and north, one scale on both axes
  (function () {
    var fig = document.getElementById('chart-track');
    var LINES = 40, series = [{}], cols = [null], points = 0;
    var vs = data.tracks.vessels.filter(function (v) { return v.x.length; });
    // drawn in order: the focus vessel last, over the stores, in a heavier line
    var focusName = (S.focus || {}).vessel;
    vs.forEach(function (v, i) { v.color = COLORS[i % COLORS.length]; });
    var others = vs.filter(function (v) { return v.name !== focusName; });
    vs = others.slice(0, LINES - 1).concat(vs.filter(function (v) { return v.name === focusName; })).concat(others.slice(LINES - 1));
    var lo = [Infinity, Infinity], hi = [-Infinity, -Infinity];
    vs.forEach(function (v) {
      v.x.forEach(function (x, i) {
        var y = v.y[i];
        if (x === null || y === null) return;
        ++points;
        lo[0] = Math.min(lo[0], x); hi[0] = Math.max(hi[0], x);
        lo[1] = Math.min(lo[1], y); hi[1] = Math.max(hi[1], y);
      });
    });
    vs.slice(0, LINES).forEach(function (v) {
      var focus = v.name === focusName;
      series.push({label: v.name + (focus ? ' (focus)' : ''), stroke: v.color, width: focus ? 3 : 1.2, points: {show: false}});
      cols.push([v.x, v.y]);
    });
    if (vs.length) fig.setAttribute('data-last-line', vs[Math.min(vs.length, LINES) - 1].name);
    if (vs.length > LINES) {
      var xs = [], ys = [];
      vs.slice(LINES).forEach(function (v) { xs = xs.concat(v.x); ys = ys.concat(v.y); });
      series.push({label: (vs.length - LINES) + ' more vessels', stroke: '#999', width: 0, paths: function () { return null; },
        points: {show: true, size: 3, fill: '#999'}});
      cols.push([xs, ys]);
    }
    if (!vs.length) { el('div', {'class': 'note'}, fig, 'no track'); fig.setAttribute('data-points', '0'); return; }
    if (hi[0] - lo[0] < 1) { lo[0] -= 50; hi[0] += 50; }
    if (hi[1] - lo[1] < 1) { lo[1] -= 50; hi[1] += 50; }
    // the span per pixel that fits both axes, applied to both
    function equal(u, axis) {
      var w = u.bbox.width || 1, h = u.bbox.height || 1;
      var per = Math.max((hi[0] - lo[0]) / w, (hi[1] - lo[1]) / h) * 1.08;
      var mid = (lo[axis] + hi[axis]) / 2, half = per * (axis ? h : w) / 2;
      return [mid - half, mid + half];
    }
    var u = new uPlot({
      mode: 2, width: width(fig), height: 420,
      cursor: {drag: {x: false, y: false}},
      scales: {x: {time: false, range: function (u) { return equal(u, 0); }}, y: {range: function (u) { return equal(u, 1); }}},
      axes: [{label: 'east [m]'}, {label: 'north [m]', size: 70}],
      legend: {live: false},
      series: series
    }, cols, fig);
    u.redraw(true, true);
    fig.setAttribute('data-points', String(points));
    fig.setAttribute('data-vessels', String(vs.length));
    ++drawn;
  })();

  document.body.setAttribute('data-charts-drawn', String(drawn));
  // where the 3-D replay (written after this script) stands once the page is laid out [px]
  window.addEventListener('load', function () {
    var replay = document.getElementById('replay'), events = document.getElementById('event-table');
    if (replay) document.body.setAttribute('data-replay-top', String(Math.round(replay.getBoundingClientRect().top)));
    document.body.setAttribute('data-events-top', String(Math.round(events.getBoundingClientRect().top)));
  });
})();
</script>
</body>
</html>
)PAGE";

}  // namespace report
}  // namespace sim
