// The program that precompiles the tests' common headers: it holds no test, and the test
// programs take its precompiled header as their own.
