/// <reference types="vite/client" />

declare const __ZUVO_BUILD_CONFIG__: Readonly<Record<string, string | undefined>>;
