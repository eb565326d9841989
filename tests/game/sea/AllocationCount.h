#pragma once
// Counts every allocation made through operator new in this test program, so a test can
// show that a call allocates nothing.

namespace dm::test {

long AllocationCount();

}  // namespace dm::test
