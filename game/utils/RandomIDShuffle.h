// Deals out ids in a random order and reshuffles once a pass is used up.
#pragma once

#include <vector>

namespace Modules::Utils {

class RandomIDShuffle {
 public:
  // Ids 0 .. amount - 1.
  explicit RandomIDShuffle(int amount);
  explicit RandomIDShuffle(std::vector<int> ids);

  // The next id of the pass; past its end, a fresh shuffle's first id. The first
  // call after construction gives the second id, as Current starts on the first.
  int Next();
  // Swaps every position with a uniformly chosen one, then starts the pass over.
  void Shuffle();

  std::vector<int> IDS;
  int Current = 0;
};

}  // namespace Modules::Utils
