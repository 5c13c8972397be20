// stb_vorbis's implementation, in a file of its own. On damaged input the
// library's header checks and its float-to-sample conversion overflow floats and
// ints on purpose and clamp the result; the sanitizer build lets this one file do
// that and still checks its every memory access.
#include "engine/audio/StbVorbisConfig.h"
