// Validates glTF files with the Khronos glTF validator (npm package
// gltf-validator) and prints their errors and warnings, one line each:
//   node tools/gltf-validate.js VALIDATOR_DIR FILE...
// VALIDATOR_DIR is the folder npm installed the package into (the one that
// holds node_modules/). Exit status 0 when no file has an error or a
// warning, 1 when one has, 2 when a file cannot be read or validated.
'use strict';
const fs = require('fs');
const path = require('path');

const [validatorDir, ...files] = process.argv.slice(2);
if (!validatorDir || files.length === 0) {
  console.error('usage: node gltf-validate.js VALIDATOR_DIR FILE...');
  process.exit(2);
}
const validator = require(path.resolve(validatorDir, 'node_modules', 'gltf-validator'));

async function validate(file) {
  const bytes = new Uint8Array(fs.readFileSync(file));
  const report = await validator.validateBytes(bytes, {
    uri: path.basename(file),
    maxIssues: 0,
    externalResourceFunction: (uri) =>
      fs.promises.readFile(path.resolve(path.dirname(file), decodeURIComponent(uri))).then((b) => new Uint8Array(b)),
  });
  let found = 0;
  for (const message of report.issues.messages) {
    if (message.severity > 1) continue;  // 0 error, 1 warning, 2 information, 3 hint
    const kind = message.severity === 0 ? 'error' : 'warning';
    console.log(`${file}: ${kind} ${message.code} at ${message.pointer || '/'}: ${message.message}`);
    ++found;
  }
  return found;
}

(async () => {
  let status = 0;
  for (const file of files) {
    try {
      if ((await validate(file)) > 0) status = Math.max(status, 1);
    } catch (e) {
      console.log(`${file}: cannot be validated: ${e}`);
      status = 2;
    }
  }
  process.exit(status);
})();
