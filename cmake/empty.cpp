// Lets a layer build while its folder holds no source yet.
