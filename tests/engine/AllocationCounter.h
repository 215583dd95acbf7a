// Counts the allocations of this test program while counting is on: every operator new, and
// Bullet's allocations while a BulletHook lives.
#pragma once

namespace alloc {

void start();
long stop();  // the allocations since start()
// Bullet allocates through its own hook; on while the returned guard lives.
struct BulletHook {
    BulletHook();
    ~BulletHook();
    BulletHook(const BulletHook&) = delete;
    BulletHook& operator=(const BulletHook&) = delete;
};

}  // namespace alloc
