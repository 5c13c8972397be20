// Angle arithmetic in degrees with wrap-around at 360.
#pragma once

namespace Modules::Utils {

class AngleHelper {
 public:
  // Into [0, 360).
  static float Normalize(float angle);
  // Strictly between min and max, going up from min; a range whose min is not
  // below its max wraps past 360 (so min == max holds every other angle).
  static bool IsAngleInRange(float angle, float min, float max);
  // How far the angle lies from min to max, 0 to 1; 0 when it is outside.
  static float GetAnglePosition(float angle, float min, float max);
};

}  // namespace Modules::Utils
