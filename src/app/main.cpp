#include "engine/Engine.h"

int main() {
    engine::Engine eng;
    return 0;
}
