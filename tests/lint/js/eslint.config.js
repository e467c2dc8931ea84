// ESLint's flat configuration for the tree's JavaScript: its recommended rules, and no name used
// before the line that defines it. The page's parts are scripts that run in one browser page and
// share their globals (each names what it takes and gives with /* global */ and /* exported */);
// worker.js runs in a worker after emscripten's loader, which defines SelvaneModule and
// kModuleBase64 before it; the tests' own scripts and this file run under Node. Run from the
// source tree's top by CTest's lint_javascript (JavaScript.cmake).
'use strict';

const js = require('@eslint/js');
const globals = require('globals');

module.exports = [
  js.configs.recommended,
  {
    rules: {
      'no-use-before-define': ['error', {functions: true, classes: true, variables: true}],
    },
  },
  {
    files: ['web/page/*.js'],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: 'script',
    },
  },
  {
    files: ['web/page/*.js'],
    ignores: ['web/page/worker.js'],
    languageOptions: {globals: globals.browser},
  },
  {
    files: ['web/page/worker.js'],
    languageOptions: {
      globals: {...globals.worker, SelvaneModule: 'readonly', kModuleBase64: 'readonly'},
    },
  },
  {
    files: ['**/*.cjs', 'tests/lint/js/eslint.config.js'],
    languageOptions: {sourceType: 'commonjs', globals: globals.node},
  },
];
