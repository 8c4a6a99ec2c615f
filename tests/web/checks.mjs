// A browser test's checks: each printed as it is made ("ok" or "FAIL" and what it checks), and at
// the end the line scripts/test-all counts, "NAME: N passed, N failed".
export function checks(name) {
  let passed = 0;
  let failed = 0;
  return {
    // Records one check; returns `ok`, so that a test can go on from it.
    check(ok, what) {
      if (ok) { passed++; console.log(`ok   ${what}`); } else { failed++; console.log(`FAIL ${what}`); }
      return ok;
    },
    // Prints the last line; the exit status for the test (1 when a check failed).
    end() {
      console.log(`${name}: ${passed} passed, ${failed} failed`);
      return failed ? 1 : 0;
    },
  };
}
