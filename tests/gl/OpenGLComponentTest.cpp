#include "GLTestKit.h"
TEST (Placeholder, Nothing) {}
