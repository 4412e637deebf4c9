#include <cstdio>
int main() { std::puts("pimconv"); return 0; }
