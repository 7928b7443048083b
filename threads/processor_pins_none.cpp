// Systems that do not tell a thread's processors (other POSIX systems, the
// browser): nothing is known, and threads go where the scheduler puts them.
#include "threads/processor_pins.h"

namespace handodds {

bool allowed_processors(std::vector<int>&) { return false; }
int current_processor() { return -1; }
bool keep_to_processors(const std::vector<int>&) { return false; }

}  // namespace handodds
