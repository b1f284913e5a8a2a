// The desktop entry point.
#include "app/GameMain.h"

int main(int argc, char** argv) {
    return runGame(argc, argv);
}
