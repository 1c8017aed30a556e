int main() { return 1; }  // written with its module
