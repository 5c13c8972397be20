// The browser's Recast and Detour: recast-navigation's own WebAssembly module,
// loaded before main runs, and the calls engine/nav makes into it
// (web/NavDetourWeb.cpp through web/nav.js). Meshes and crowds live in the other
// module's heap; ours keeps their numbers.
//
// The module is looked for in a folder "recast-navigation/" beside this script, holding core.mjs and wasm.mjs; a page can name
// another folder in Module.recastNavigationBase, or load it itself and set
// globalThis.RungmarkRecast to the initialised @recast-navigation/core.

var RungmarkNav = {
  R: null,
  objects: [null],
  spare: [],

  put: function (o) {
    var id = RungmarkNav.spare.length ? RungmarkNav.spare.pop() : RungmarkNav.objects.length;
    RungmarkNav.objects[id] = o;
    return id;
  },
  get: function (id) {
    return RungmarkNav.objects[id];
  },
  drop: function (id) {
    RungmarkNav.objects[id] = null;
    RungmarkNav.spare.push(id);
  },
  v: function (a, i) {
    return { x: a[i], y: a[i + 1], z: a[i + 2] };
  },

  // The same steps as the desktop's NavMeshBuilder.cpp, with the plan worked
  // out in C++ (NavBakePlan): `c` is [cs, ch, slope, walkableHeight,
  // walkableClimb, walkableRadius, maxEdgeLen, maxSimplificationError,
  // minRegionArea, mergeRegionArea, maxVertsPerPoly, detailSampleDist,
  // detailSampleMaxError, bmin xyz, bmax xyz, width, height, agentHeight,
  // agentRadius, maxClimb, detailDrop, polygonDrop]. Writes [polygons,
  // bmin xyz, bmax xyz, polygon index mask] to `out`; the mesh's number, or 0.
  bake: function (verts, ground, groundAreas, obstacles, c, out, log) {
    var R = RungmarkNav.R;
    var ctx = new R.RecastBuildContext();
    var nverts = verts.length / 3;
    var made = [];
    var freeAll = function () {
      for (var i = made.length - 1; i >= 0; --i) made[i]();
      ctx.destroy();
    };
    var fail = function (what) {
      for (var i = 0; i < ctx.logs.length; ++i) {
        if (ctx.logs[i].category !== R.Recast.RC_LOG_PROGRESS) log.push(ctx.logs[i].msg);
      }
      if (what) log.push(what);
      freeAll();
      return 0;
    };
    var vertsArray = new R.FloatArray();
    vertsArray.copy(verts);
    made.push(function () { vertsArray.destroy(); });
    var bmin = [c[13], c[14], c[15]];
    var bmax = [c[16], c[17], c[18]];
    var hf = R.allocHeightfield();
    made.push(function () { if (hf) R.freeHeightfield(hf); });
    if (!R.createHeightfield(ctx, hf, c[19], c[20], bmin, bmax, c[0], c[1])) return fail('could not make the heightfield');
    // Ground first, then obstacles with no merge allowance.
    var tris = new R.IntArray();
    tris.copy(ground);
    var areas = new R.UnsignedCharArray();
    areas.copy(groundAreas);
    var ok = R.rasterizeTriangles(ctx, vertsArray, nverts, tris, areas, groundAreas.length, hf, c[4]);
    tris.destroy();
    areas.destroy();
    if (!ok) return fail('could not rasterise the ground');
    R.filterLowHangingWalkableObstacles(ctx, c[4], hf);
    if (obstacles.length > 0) {
      var otris = new R.IntArray();
      otris.copy(obstacles);
      var oareas = new R.UnsignedCharArray();
      oareas.copy(new Uint8Array(obstacles.length / 3));
      ok = R.rasterizeTriangles(ctx, vertsArray, nverts, otris, oareas, obstacles.length / 3, hf, 0);
      otris.destroy();
      oareas.destroy();
      if (!ok) return fail('could not rasterise the obstacles');
    }
    R.filterLedgeSpans(ctx, c[3], c[4], hf);
    R.filterWalkableLowHeightSpans(ctx, c[3], hf);
    var chf = R.allocCompactHeightfield();
    made.push(function () { R.freeCompactHeightfield(chf); });
    if (!R.buildCompactHeightfield(ctx, c[3], c[4], hf, chf)) return fail('could not compact the heightfield');
    R.freeHeightfield(hf);
    hf = null;
    if (c[5] > 0 && !R.erodeWalkableArea(ctx, c[5], chf)) return fail('could not erode');
    if (!R.buildDistanceField(ctx, chf)) return fail('could not build the distance field');
    if (!R.buildRegions(ctx, chf, 0, c[8], c[9])) return fail('could not build regions');
    var contours = R.allocContourSet();
    made.push(function () { R.freeContourSet(contours); });
    if (!R.buildContours(ctx, chf, c[7], c[6], contours, R.Recast.RC_CONTOUR_TESS_WALL_EDGES)) {
      return fail('could not trace contours');
    }
    var polys = R.allocPolyMesh();
    made.push(function () { R.freePolyMesh(polys); });
    if (!R.buildPolyMesh(ctx, contours, c[10], polys)) return fail('could not make polygons');
    var detail = R.allocPolyMeshDetail();
    made.push(function () { R.freePolyMeshDetail(detail); });
    if (!R.buildPolyMeshDetail(ctx, polys, chf, c[11], c[12], detail)) return fail('could not make the height detail');
    var npolys = polys.npolys();
    if (npolys === 0) return fail(null);

    var dv = detail.raw;
    var lo = [Infinity, Infinity, Infinity];
    var hi = [-Infinity, -Infinity, -Infinity];
    for (var i = 0; i < dv.get_nverts(); ++i) {
      dv.set_verts(3 * i + 1, dv.get_verts(3 * i + 1) - c[24]);
      for (var k = 0; k < 3; ++k) {
        var x = dv.get_verts(3 * i + k);
        if (x < lo[k]) lo[k] = x;
        if (x > hi[k]) hi[k] = x;
      }
    }
    for (i = 0; i < npolys; ++i) polys.setFlags(i, polys.areas(i) === R.Recast.RC_WALKABLE_AREA ? 1 : 0);

    var params = new R.NavMeshCreateParams();
    params.setPolyMeshCreateParams(polys);
    params.setPolyMeshDetailCreateParams(detail);
    var p = params.raw;
    p.set_walkableHeight(c[21]);
    p.set_walkableRadius(c[22]);
    p.set_walkableClimb(c[23]);
    var pb = polys.bmin();
    var pt = polys.bmax();
    p.set_bmin(0, pb.x);
    p.set_bmin(1, pb.y - c[25]);
    p.set_bmin(2, pb.z);
    p.set_bmax(0, pt.x);
    p.set_bmax(1, pt.y - c[25]);
    p.set_bmax(2, pt.z);
    p.set_cs(c[0]);
    p.set_ch(c[1]);
    p.set_buildBvTree(true);
    var data = R.createNavMeshData(params);
    params.destroy();
    if (!data.success) return fail('could not make the Detour data');
    var navMesh = new R.NavMesh();
    if (!navMesh.initSolo(data.navMeshData)) {
      navMesh.destroy();
      return fail('could not set up the Detour mesh');
    }
    var query = new R.NavMeshQuery(navMesh, { maxNodes: 2048 });
    freeAll();
    out[0] = npolys;
    out[1] = lo[0];
    out[2] = lo[1];
    out[3] = lo[2];
    out[4] = hi[0];
    out[5] = hi[1];
    out[6] = hi[2];
    out[7] = navMesh.decodePolyId(0xffffffff).tilePolygonIndex;
    return RungmarkNav.put({ navMesh: navMesh, query: query, polyCount: npolys });
  },

  freeMesh: function (id) {
    var m = RungmarkNav.get(id);
    m.query.destroy();
    m.navMesh.destroy();
    RungmarkNav.drop(id);
  },

  // Pairs of polygon indices joined by a link.
  links: function (id) {
    var m = RungmarkNav.get(id);
    var tile = m.navMesh.getTile(0);
    var out = [];
    var header = tile.header();
    if (!header) return out;
    var count = header.polyCount();
    for (var i = 0; i < count; ++i) {
      for (var k = tile.polys(i).firstLink(); k !== 0xffffffff && k !== -1; ) {
        var link = tile.links(k);
        out.push(i, m.navMesh.decodePolyId(link.ref()).tilePolygonIndex);
        k = link.next();
      }
    }
    return out;
  },

  createCrowd: function (meshId, capacity, maxRadius, avoidance) {
    var R = RungmarkNav.R;
    var m = RungmarkNav.get(meshId);
    var crowd = R.Raw.Detour.allocCrowd();
    if (!crowd.init(capacity, maxRadius, m.navMesh.raw.getNavMesh())) {
      R.Raw.Detour.freeCrowd(crowd);
      return 0;
    }
    var a = crowd.getObstacleAvoidanceParams(0);
    a.set_velBias(avoidance[0]);
    a.set_adaptiveDivs(avoidance[1]);
    a.set_adaptiveRings(avoidance[2]);
    a.set_adaptiveDepth(avoidance[3]);
    crowd.setObstacleAvoidanceParams(0, a);
    return RungmarkNav.put({ crowd: crowd, params: new R.Raw.Module.dtCrowdAgentParams() });
  },

  freeCrowd: function (id) {
    var c = RungmarkNav.get(id);
    RungmarkNav.R.Raw.destroy(c.params);
    RungmarkNav.R.Raw.Detour.freeCrowd(c.crowd);
    RungmarkNav.drop(id);
  },

  // `p` is [radius, height, maxAcceleration, maxSpeed, collisionQueryRange,
  // pathOptimizationRange, separationWeight, updateFlags].
  agentParams: function (c, p) {
    var q = c.params;
    q.set_radius(p[0]);
    q.set_height(p[1]);
    q.set_maxAcceleration(p[2]);
    q.set_maxSpeed(p[3]);
    q.set_collisionQueryRange(p[4]);
    q.set_pathOptimizationRange(p[5]);
    q.set_separationWeight(p[6]);
    q.set_updateFlags(p[7]);
    q.set_obstacleAvoidanceType(0);
    q.set_queryFilterType(0);
    return q;
  },

  // [active, onMesh, targetState, npos xyz, vel xyz, radius, ncorners,
  // corners (4 xyz), lastCornerIsEnd, nneis, neis (6), targetRef, targetPos xyz].
  agentState: function (id, index, out) {
    var a = RungmarkNav.get(id).crowd.getAgent(index);
    out.fill(0);
    if (!a || !a.get_active()) return;
    out[0] = 1;
    out[1] = a.get_state() !== 0 ? 1 : 0;
    out[2] = a.get_targetState();
    for (var k = 0; k < 3; ++k) {
      out[3 + k] = a.get_npos(k);
      out[6 + k] = a.get_vel(k);
    }
    out[9] = a.get_params().get_radius();
    var n = Math.min(a.get_ncorners(), 4);
    out[10] = n;
    for (var i = 0; i < 3 * n; ++i) out[11 + i] = a.get_cornerVerts(i);
    out[23] = n > 0 && (a.get_cornerFlags(a.get_ncorners() - 1) & 2) !== 0 ? 1 : 0;
    var nn = Math.min(a.get_nneis(), 6);
    out[24] = nn;
    for (i = 0; i < nn; ++i) out[25 + i] = a.get_neis(i).get_idx();
    out[31] = a.get_targetRef();
    for (k = 0; k < 3; ++k) out[32 + k] = a.get_targetPos(k);
  },
};

// Where this script came from: the module sits beside it.
var RungmarkNavScript = typeof document !== 'undefined' && document.currentScript ? document.currentScript.src : '';

Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  if (globalThis.RungmarkRecast) {
    RungmarkNav.R = globalThis.RungmarkRecast;
    return;
  }
  addRunDependency('recast-navigation');
  var base = Module['recastNavigationBase'];
  if (!base) {
    var isNode = typeof process === 'object' && process.versions && process.versions.node;
    base = isNode ? require('url').pathToFileURL(__dirname + '/recast-navigation/').href
                  : new URL('recast-navigation/', RungmarkNavScript || location.href).href;
  }
  Promise.all([import(base + 'core.mjs'), import(base + 'wasm.mjs')])
    .then(function (mods) {
      return mods[0].init(mods[1].default).then(function () {
        globalThis.RungmarkRecast = mods[0];
        RungmarkNav.R = mods[0];
        removeRunDependency('recast-navigation');
      });
    })
    .catch(function (e) {
      abort('navigation (recast-navigation) failed to load from ' + base + ': ' + e);
    });
});
