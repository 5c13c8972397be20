// How a navigation mesh is baked: the agent it is made for and the voxel grid
// it is rasterised on. Lengths in metres, angles in degrees.
#pragma once

namespace Engine {

struct NavBuildSettings {
  // A running character: the mesh keeps this far from walls and edges.
  float AgentRadius = 0.4f;
  // Free room above the ground the mesh needs.
  float AgentHeight = 2.0f;
  // Steps up to this height are walked over (kerbs, plank edges, ramp seams).
  float MaxClimb = 0.5f;
  // Steeper ground is not walkable.
  float MaxSlope = 45.0f;
  // The grid: half the radius across, a tenth of a metre up, which keeps a
  // course-sized level well inside the build budget.
  float CellSize = 0.2f;
  float CellHeight = 0.1f;
  // Walkable islands smaller than this (square metres) are dropped; smaller
  // regions than MergeRegionArea are merged into their neighbours.
  float MinRegionArea = 1.0f;
  float MergeRegionArea = 8.0f;
  // Outline simplification: longest polygon edge and how far an outline may
  // stray from the voxel border (in cells).
  float MaxEdgeLength = 12.0f;
  float MaxSimplificationError = 1.3f;
  // Height detail: sample spacing and the largest height error kept.
  float DetailSampleDistance = 1.2f;
  float DetailSampleMaxError = 0.1f;
};

}  // namespace Engine
