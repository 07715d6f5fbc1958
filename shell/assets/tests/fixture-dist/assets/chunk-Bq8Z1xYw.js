export function a(m){console.log(m)}
