# shellcheck shell=bash
# Sourced by build-web.sh and install-test-deps.sh: whether web/node_modules
# holds every tool of web/package.json at the version web/package-lock.json
# locks (the page's bundler and formatter, the tests' browser driver).

web_npm_current() {
  local web_dir=$1
  command -v node >/dev/null 2>&1 &&
    (cd "$web_dir" && node -e '
      const locked = require("./package-lock.json").packages;
      const names = Object.keys(require("./package.json").devDependencies);
      const current = (name) => {
        try {
          const have = require("./node_modules/" + name + "/package.json").version;
          return have === locked["node_modules/" + name].version;
        } catch (e) {
          return false;
        }
      };
      process.exit(names.every(current) ? 0 : 1);' 2>/dev/null)
}
