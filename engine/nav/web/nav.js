// The C functions web/NavDetourWeb.cpp calls (--js-library): they copy numbers
// between our heap and the calls of RungmarkNav (web/nav_pre.js).
mergeInto(LibraryManager.library, {
  rm_nav_ready: function () {
    return RungmarkNav.R ? 1 : 0;
  },

  rm_nav_bake__deps: ['malloc'],
  rm_nav_bake: function (verts, nverts, ground, nground, areas, obstacles, nobstacles, config, out, logOut) {
    var log = [];
    var id = RungmarkNav.bake(HEAPF32.slice(verts >> 2, (verts >> 2) + 3 * nverts),
                              HEAP32.slice(ground >> 2, (ground >> 2) + 3 * nground),
                              HEAPU8.slice(areas, areas + nground),
                              HEAP32.slice(obstacles >> 2, (obstacles >> 2) + 3 * nobstacles),
                              HEAPF64.subarray(config >> 3, (config >> 3) + 26),
                              HEAPF64.subarray(out >> 3, (out >> 3) + 8), log);
    if (log.length > 0) {
      var text = log.join('\n');
      var size = lengthBytesUTF8(text) + 1;
      var p = _malloc(size);
      stringToUTF8(text, p, size);
      HEAP32[logOut >> 2] = p;
    }
    return id;
  },

  rm_nav_free_mesh: function (id) {
    RungmarkNav.freeMesh(id);
  },

  rm_nav_links__deps: ['malloc'],
  rm_nav_links: function (id, countOut) {
    var links = RungmarkNav.links(id);
    HEAP32[countOut >> 2] = links.length / 2;
    if (links.length === 0) return 0;
    var p = _malloc(4 * links.length);
    HEAP32.set(links, p >> 2);
    return p;
  },

  rm_nav_nearest: function (id, p, e, out) {
    var q = RungmarkNav.get(id).query;
    var r = q.findNearestPoly(RungmarkNav.v(HEAPF32, p >> 2), { halfExtents: RungmarkNav.v(HEAPF32, e >> 2) });
    if (!r.success || !r.nearestRef) return 0;
    HEAPF32[out >> 2] = r.nearestPoint.x;
    HEAPF32[(out >> 2) + 1] = r.nearestPoint.y;
    HEAPF32[(out >> 2) + 2] = r.nearestPoint.z;
    return r.nearestRef;
  },

  rm_nav_polygons: function (id, p, e, refs, max) {
    var m = RungmarkNav.get(id);
    var r = m.query.queryPolygons(RungmarkNav.v(HEAPF32, p >> 2), RungmarkNav.v(HEAPF32, e >> 2), { maxPolys: max });
    if (!r.success) return 0;
    var n = Math.min(r.polyRefs.length, max);
    for (var i = 0; i < n; ++i) HEAPU32[(refs >> 2) + i] = r.polyRefs[i];
    return n;
  },

  rm_nav_closest: function (id, ref, p, out) {
    var r = RungmarkNav.get(id).query.closestPointOnPoly(ref, RungmarkNav.v(HEAPF32, p >> 2));
    if (!r.success) return 0;
    HEAPF32[out >> 2] = r.closestPoint.x;
    HEAPF32[(out >> 2) + 1] = r.closestPoint.y;
    HEAPF32[(out >> 2) + 2] = r.closestPoint.z;
    return 1;
  },

  rm_nav_find_path: function (id, startRef, endRef, s, e, refs, max) {
    var q = RungmarkNav.get(id).query;
    var r = q.findPath(startRef, endRef, RungmarkNav.v(HEAPF32, s >> 2), RungmarkNav.v(HEAPF32, e >> 2),
                       { maxPathPolys: max });
    var n = 0;
    if (r.success) {
      n = Math.min(r.polys.size, max);
      for (var i = 0; i < n; ++i) HEAPU32[(refs >> 2) + i] = r.polys.get(i);
    }
    r.polys.destroy();
    return n;
  },

  rm_nav_straight_path: function (id, s, e, refs, nrefs, out, max) {
    var q = RungmarkNav.get(id).query;
    var path = Array.from(HEAPU32.subarray(refs >> 2, (refs >> 2) + nrefs));
    var r = q.findStraightPath(RungmarkNav.v(HEAPF32, s >> 2), RungmarkNav.v(HEAPF32, e >> 2), path,
                               { maxStraightPathPoints: max });
    var n = 0;
    if (r.success) {
      n = Math.min(r.straightPathCount, max);
      for (var i = 0; i < 3 * n; ++i) HEAPF32[(out >> 2) + i] = r.straightPath.get(i);
    }
    r.straightPath.destroy();
    r.straightPathFlags.destroy();
    r.straightPathRefs.destroy();
    return n;
  },

  rm_nav_create_crowd: function (meshId, capacity, maxRadius, avoidance) {
    return RungmarkNav.createCrowd(meshId, capacity, maxRadius, HEAPF32.subarray(avoidance >> 2, (avoidance >> 2) + 4));
  },

  rm_nav_free_crowd: function (id) {
    RungmarkNav.freeCrowd(id);
  },

  rm_nav_add_agent: function (id, p, params) {
    var c = RungmarkNav.get(id);
    var q = RungmarkNav.agentParams(c, HEAPF32.subarray(params >> 2, (params >> 2) + 8));
    var at = HEAPF32.subarray(p >> 2, (p >> 2) + 3);
    return c.crowd.addAgent([at[0], at[1], at[2]], q);
  },

  rm_nav_remove_agent: function (id, index) {
    RungmarkNav.get(id).crowd.removeAgent(index);
  },

  rm_nav_update_agent: function (id, index, params) {
    var c = RungmarkNav.get(id);
    c.crowd.updateAgentParameters(index, RungmarkNav.agentParams(c, HEAPF32.subarray(params >> 2, (params >> 2) + 8)));
  },

  rm_nav_request_target: function (id, index, ref, p) {
    var at = HEAPF32.subarray(p >> 2, (p >> 2) + 3);
    RungmarkNav.get(id).crowd.requestMoveTarget(index, ref, [at[0], at[1], at[2]]);
  },

  rm_nav_request_velocity: function (id, index, v) {
    var at = HEAPF32.subarray(v >> 2, (v >> 2) + 3);
    RungmarkNav.get(id).crowd.requestMoveVelocity(index, [at[0], at[1], at[2]]);
  },

  rm_nav_reset_target: function (id, index) {
    RungmarkNav.get(id).crowd.resetMoveTarget(index);
  },

  rm_nav_set_velocity: function (id, index, v) {
    var a = RungmarkNav.get(id).crowd.getEditableAgent(index);
    for (var k = 0; k < 3; ++k) a.set_vel(k, HEAPF32[(v >> 2) + k]);
  },

  rm_nav_update: function (id, dt) {
    RungmarkNav.get(id).crowd.update(dt, null);
  },

  rm_nav_agent: function (id, index, out) {
    RungmarkNav.agentState(id, index, HEAPF64.subarray(out >> 3, (out >> 3) + 35));
  },
});
