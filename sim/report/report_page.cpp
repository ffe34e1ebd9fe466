// The report page's markup, styles and drawing script. The run's data is put where
// "@DATA@" stands; the script draws every plot as SVG from it when the page opens.
#include "sim/report/report_page.h"

namespace sim {
namespace report {

const char *const kReportPage = R"PAGE(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>tavrin-sim report</title>
<style>
body { font: 14px/1.4 sans-serif; margin: 16px 24px; color: #222; background: #fafafa; }
h1 { font-size: 20px; margin: 0 0 4px; }
.sub { color: #666; margin-bottom: 12px; }
.grid { display: grid; grid-template-columns: repeat(auto-fill, minmax(560px, 1fr)); gap: 14px; }
figure.chart { margin: 0; background: #fff; border: 1px solid #ddd; border-radius: 4px; padding: 8px; }
figcaption { font-weight: bold; margin-bottom: 4px; }
svg { width: 100%; height: auto; display: block; }
.axis text, .legend text { font-size: 11px; fill: #444; }
.axis line, .axis path { stroke: #999; }
.gridline { stroke: #eee; }
table.summary { border-collapse: collapse; margin-bottom: 14px; background: #fff; }
table.summary td { border: 1px solid #ddd; padding: 3px 8px; }
table.summary td:first-child { color: #555; }
.failed { color: #b00; font-weight: bold; }
</style>
</head>
<body>
<h1 id="title">tavrin-sim report</h1>
<div class="sub" id="subtitle"></div>
<table class="summary" id="summary"></table>
<div class="grid">
<figure class="chart" id="chart-flight"><figcaption>Altitude and airspeed</figcaption><svg viewBox="0 0 560 260"></svg></figure>
<figure class="chart" id="chart-rotor"><figcaption>Rotor: thrust level, spool and thrust limit</figcaption><svg viewBox="0 0 560 260"></svg></figure>
<figure class="chart" id="chart-mass"><figcaption>Mass and propellant</figcaption><svg viewBox="0 0 560 260"></svg></figure>
<figure class="chart" id="chart-needles"><figcaption>Instrument needles (animation states)</figcaption><svg viewBox="0 0 560 260"></svg></figure>
<figure class="chart" id="chart-track"><figcaption>Ground track of every vessel</figcaption><svg viewBox="0 0 560 360"></svg></figure>
<figure class="chart" id="chart-events"><figcaption>Events</figcaption><svg viewBox="0 0 560 260"></svg></figure>
</div>
<script id="run-data" type="application/json">@DATA@</script>
<script>
(function () {
  'use strict';
  var data = JSON.parse(document.getElementById('run-data').textContent);
  var NS = 'http://www.w3.org/2000/svg';
  var COLORS = ['#1f77b4', '#d62728', '#2ca02c', '#ff7f0e', '#9467bd', '#8c564b', '#e377c2', '#17becf', '#7f7f7f', '#bcbd22'];
  var W = 560, M = {l: 56, r: 56, t: 26, b: 34};  // the legend sits above the plot

  function el(name, attrs, parent) {
    var e = document.createElementNS(NS, name);
    for (var k in attrs) e.setAttribute(k, attrs[k]);
    if (parent) parent.appendChild(e);
    return e;
  }
  function text(parent, x, y, s, anchor) {
    var t = el('text', {x: x, y: y, 'text-anchor': anchor || 'start'}, parent);
    t.textContent = s;
    return t;
  }
  function col(name) {
    var i = data.columns.indexOf(name);
    if (i < 0) return null;
    return data.rows.map(function (r) { return r[i]; });
  }
  function finite(v) { return typeof v === 'number' && isFinite(v); }
  function range(arrays) {
    var lo = Infinity, hi = -Infinity;
    arrays.forEach(function (a) { a.forEach(function (v) { if (finite(v)) { lo = Math.min(lo, v); hi = Math.max(hi, v); } }); });
    if (!isFinite(lo)) { lo = 0; hi = 1; }
    if (hi - lo < 1e-9) { hi += 0.5; lo -= 0.5; }
    var pad = (hi - lo) * 0.05;
    return [lo - pad, hi + pad];
  }
  function ticks(lo, hi, n) {
    var step = Math.pow(10, Math.floor(Math.log10((hi - lo) / n)));
    [1, 2, 5, 10].some(function (m) { if ((hi - lo) / (step * m) <= n) { step *= m; return true; } return false; });
    var out = [];
    for (var v = Math.ceil(lo / step) * step; v <= hi + 1e-9; v += step) out.push(Math.abs(v) < step * 1e-6 ? 0 : v);
    return out;
  }
  function fmt(v) {
    var a = Math.abs(v);
    if (a >= 1e6) return (v / 1e6).toFixed(1) + 'M';
    if (a >= 1e4) return (v / 1e3).toFixed(0) + 'k';
    if (a >= 100 || v === 0) return v.toFixed(0);
    return v.toPrecision(2);
  }

  // A line chart: series = [{name, x, y, axis: 'left'|'right'}]; marks = times drawn as thin lines.
  function lineChart(id, xlabel, series, opts) {
    opts = opts || {};
    var fig = document.getElementById(id), svg = fig.querySelector('svg');
    var H = opts.height || 260, pw = W - M.l - M.r, ph = H - M.t - M.b;
    series = series.filter(function (s) { return s.y && s.y.some(finite); });
    var xr = opts.xrange || range(series.map(function (s) { return s.x; }));
    var axes = {left: null, right: null};
    ['left', 'right'].forEach(function (a) {
      var ys = series.filter(function (s) { return (s.axis || 'left') === a; }).map(function (s) { return s.y; });
      if (ys.length) axes[a] = opts.yrange && opts.yrange[a] ? opts.yrange[a] : range(ys);
    });
    function sx(v) { return M.l + (v - xr[0]) / (xr[1] - xr[0]) * pw; }
    function sy(a, v) { var r = axes[a]; return M.t + ph - (v - r[0]) / (r[1] - r[0]) * ph; }
    var g = el('g', {'class': 'axis'}, svg);
    ticks(xr[0], xr[1], 8).forEach(function (v) {
      el('line', {x1: sx(v), x2: sx(v), y1: M.t, y2: M.t + ph, 'class': 'gridline'}, g);
      text(g, sx(v), M.t + ph + 14, fmt(v), 'middle');
    });
    text(g, M.l + pw / 2, H - 4, xlabel, 'middle');
    ['left', 'right'].forEach(function (a) {
      if (!axes[a]) return;
      var x = a === 'left' ? M.l : M.l + pw;
      el('line', {x1: x, x2: x, y1: M.t, y2: M.t + ph}, g);
      ticks(axes[a][0], axes[a][1], 5).forEach(function (v) {
        text(g, a === 'left' ? x - 4 : x + 4, sy(a, v) + 4, fmt(v), a === 'left' ? 'end' : 'start');
      });
    });
    el('line', {x1: M.l, x2: M.l + pw, y1: M.t + ph, y2: M.t + ph}, g);
    (opts.marks || []).forEach(function (m) {
      if (m.t < xr[0] || m.t > xr[1]) return;
      var line = el('line', {x1: sx(m.t), x2: sx(m.t), y1: M.t, y2: M.t + ph, stroke: m.color || '#bbb',
        'stroke-dasharray': '3,3', 'class': 'mark'}, svg);
      el('title', {}, line).textContent = m.label;
    });
    var drawn = 0;
    var legend = el('g', {'class': 'legend'}, svg), lx = M.l + 6;
    series.forEach(function (s, i) {
      var color = s.color || COLORS[i % COLORS.length], a = s.axis || 'left', d = '', pen = false, n = 0;
      for (var k = 0; k < s.y.length; ++k) {
        if (!finite(s.y[k]) || !finite(s.x[k])) { pen = false; continue; }
        d += (pen ? 'L' : 'M') + sx(s.x[k]).toFixed(1) + ',' + sy(a, s.y[k]).toFixed(1);
        pen = true; ++n;
      }
      var p = el('path', {d: d, fill: 'none', stroke: color, 'stroke-width': 1.5, 'class': 'series',
        'data-name': s.name, 'data-points': n}, svg);
      if (opts.dots) p.setAttribute('stroke-dasharray', '0');
      drawn += n;
      el('rect', {x: lx, y: 6, width: 10, height: 10, fill: color}, legend);
      var t = text(legend, lx + 13, 15, s.name + (a === 'right' ? ' (right)' : ''));
      lx += 20 + t.getComputedTextLength();
    });
    fig.setAttribute('data-points', drawn);
    fig.setAttribute('data-drawn', drawn > 0 ? '1' : '0');
    return drawn;
  }

  function eventChart(id) {
    var fig = document.getElementById(id), svg = fig.querySelector('svg');
    var types = ['plan', 'key', 'sound', 'vessel_created', 'mesh_list', 'time_accel'];
    var H = 260, pw = W - M.l - 20, ph = H - M.t - M.b, row = ph / types.length;
    var t = col('t') || [0, 1];
    var xr = range([t, data.events.map(function (e) { return e.t; })]);
    function sx(v) { return M.l + 40 + (v - xr[0]) / (xr[1] - xr[0]) * (pw - 40); }
    var g = el('g', {'class': 'axis'}, svg);
    types.forEach(function (ty, i) {
      var y = M.t + row * i + row / 2;
      el('line', {x1: M.l + 40, x2: M.l + pw, y1: y, y2: y, 'class': 'gridline'}, g);
      text(g, M.l + 36, y + 4, ty.replace('_', ' '), 'end');
    });
    ticks(xr[0], xr[1], 8).forEach(function (v) { text(g, sx(v), M.t + ph + 14, fmt(v), 'middle'); });
    text(g, M.l + pw / 2, H - 4, 'simulated time [s]', 'middle');
    var n = 0;
    data.events.forEach(function (e) {
      var i = types.indexOf(e.type);
      if (i < 0) return;
      var c = el('circle', {cx: sx(e.t), cy: M.t + row * i + row / 2, r: 3.5, fill: COLORS[i], 'fill-opacity': 0.7,
        'class': 'event', 'data-type': e.type}, svg);
      el('title', {}, c).textContent = e.t.toFixed(2) + ' s  ' + (e.label || e.type);
      ++n;
    });
    fig.setAttribute('data-points', n);
    fig.setAttribute('data-drawn', n > 0 ? '1' : '0');
    return n;
  }

  function summaryTable() {
    var s = data.summary, tb = document.getElementById('summary');
    document.getElementById('title').textContent = 'tavrin-sim: ' + s.scenario;
    var sub = document.getElementById('subtitle');
    sub.textContent = s.file + ' \u2014 ' + s.outcome + (s.message ? ': ' + s.message : '');
    if (s.outcome === 'failed') sub.className = 'sub failed';
    var rows = [
      ['simulated time', s.sim_seconds.toFixed(1) + ' s in ' + s.frames + ' frames'],
      ['duration', s.wall_seconds.toFixed(2) + ' s (' + s.realtime_factor.toFixed(1) + ' x real time)'],
      ['max altitude', s.max_altitude.toFixed(1) + ' m'], ['max airspeed', s.max_airspeed.toFixed(1) + ' m/s'],
      ['propellant used', s.propellant_used.toFixed(1) + ' kg (refuelled ' + s.propellant_added.toFixed(1) + ' kg)'],
      ['mass', s.mass_start.toFixed(0) + ' kg \u2192 ' + s.mass_end.toFixed(0) + ' kg'],
      ['stores released', String(s.stores_released)],
      ['vessels', s.vessels.map(function (v) { return v.name + ' (' + v.class + ')'; }).join(', ')]];
    rows.forEach(function (r) {
      var tr = document.createElement('tr');
      r.forEach(function (c) { var td = document.createElement('td'); td.textContent = c; tr.appendChild(td); });
      tb.appendChild(tr);
    });
  }

  summaryTable();
  var t = col('t') || [];
  var marks = data.events.filter(function (e) { return e.type === 'plan' || e.type === 'vessel_created'; })
    .map(function (e) { return {t: e.t, label: e.label, color: e.type === 'plan' ? '#bbb' : '#f4a'}; });
  var charts = 0;
  function count(n) { if (n > 0) ++charts; }
  count(lineChart('chart-flight', 'simulated time [s]', [
    {name: 'altitude [m]', x: t, y: col('alt')},
    {name: 'airspeed [m/s]', x: t, y: col('airspeed'), axis: 'right'},
    {name: 'vertical speed [m/s]', x: t, y: col('vspeed'), axis: 'right'}], {marks: marks}));
  var spool = (col('rotor_turn') || []).map(function (v) { return finite(v) ? v * 10 : v; });
  var maxk = (col('rotor_max') || []).map(function (v) { return finite(v) ? v / 1000 : v; });
  count(lineChart('chart-rotor', 'simulated time [s]', [
    {name: 'thrust level', x: t, y: col('rotor_level')},
    {name: 'rotor turn per step x10', x: t, y: spool},
    {name: 'thrust limit [kN]', x: t, y: maxk, axis: 'right'}], {marks: marks}));
  var mass = [{name: 'mass [kg]', x: t, y: col('mass')}];
  data.columns.forEach(function (c) { if (c.indexOf('prop_') === 0) mass.push({name: c + ' [kg]', x: t, y: col(c)}); });
  count(lineChart('chart-mass', 'simulated time [s]', mass, {marks: marks}));
  var needles = [['rotor gauge L', 3], ['rotor gauge R', 4], ['pitch', 9], ['altimeter fine', 10],
    ['altimeter coarse', 11], ['compass', 12], ['attitude pitch', 13], ['attitude bank', 14], ['airspeed', 18]];
  count(lineChart('chart-needles', 'simulated time [s]', needles.map(function (n) {
    return {name: n[0], x: t, y: col('anim_' + n[1])}; }), {yrange: {left: [-0.05, 1.05]}}));
  // ground track: metres east and north of the first vessel's first point
  var R = 6.37101e6, ref = null, tracks = [];
  data.tracks.forEach(function (tr) {
    if (!tr.points.length) return;
    if (!ref) ref = tr.points[0];
    var k = Math.PI / 180;
    tracks.push({name: tr.name,
      x: tr.points.map(function (p) { return (p[1] - ref[1]) * k * R * Math.cos(ref[2] * k); }),
      y: tr.points.map(function (p) { return (p[2] - ref[2]) * k * R; })});
  });
  var all = range(tracks.map(function (s) { return s.x; }).concat(tracks.map(function (s) { return s.y; })));
  count(lineChart('chart-track', 'east [m]  (north [m] upwards)', tracks,
    {height: 360, xrange: all, yrange: {left: all}}));
  count(eventChart('chart-events'));
  document.body.setAttribute('data-charts-drawn', charts);
  document.body.setAttribute('data-rows', data.rows.length);
})();
</script>
</body>
</html>
)PAGE";

}  // namespace report
}  // namespace sim
