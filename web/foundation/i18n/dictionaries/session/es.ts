import type { DictionaryShape } from "../../types";
import type { en } from "./en";

export const es: DictionaryShape<typeof en> = {
  auth: {
    login: {
      title: "Inicia sesión en Zuvo Terminal",
      emailOption: "Iniciar sesión con correo",
      hideEmail: "Ocultar inicio con correo",
      emailLabel: "Correo electrónico",
      passwordLabel: "Contraseña",
      showPassword: "Mostrar contraseña",
      hidePassword: "Ocultar contraseña",
      forgot: "¿Olvidaste tu contraseña?",
      submit: "Iniciar sesión",
      errEmailInvalid: "Introduce un correo electrónico válido",
      errPasswordRequired: "La contraseña es obligatoria",
      noAccount: "¿No tienes cuenta?",
      createOne: "Crea una",
      google: "Iniciar sesión con Google",
      apple: "Iniciar sesión con Apple",
    },
    social: {
      completing: "Completando el inicio de sesión…",
      connecting: "Conectando…",
      googleFailed: "Falló el inicio de sesión con Google",
      appleFailed: "Falló el inicio de sesión con Apple",
      googleNotCompleted: "No se completó el inicio de sesión con Google. Inténtalo de nuevo.",
      appleNotCompleted: "No se completó el inicio de sesión con Apple. Inténtalo de nuevo.",
      timedOut: "Se agotó el tiempo del inicio de sesión con {provider}. Inténtalo de nuevo.",
      orDivider: "o",
      desktopBadge: "App de escritorio",
      close: "Cerrar",
    },
    register: {
      google: "Crear cuenta con Google",
      apple: "Crear cuenta con Apple",
      title: "Crea tu cuenta",
      emailOption: "Registrarse con correo",
      nameLabel: "Nombre (opcional)",
      passwordHint: "Al menos 8 caracteres",
      confirmLabel: "Confirmar contraseña",
      errEmailInvalid: "Introduce un correo electrónico válido",
      errPasswordShort: "La contraseña debe tener al menos 8 caracteres",
      errPasswordsMismatch: "Las contraseñas no coinciden",
      submit: "Crear cuenta",
      haveAccount: "¿Ya tienes cuenta?",
      signIn: "Inicia sesión",
    },
    forgot: {
      title: "Restablece tu contraseña",
      subtitle: "Introduce tu correo y te enviaremos un enlace para restablecer tu contraseña.",
      submit: "Enviar enlace",
      sent: "Revisa tu correo para ver el enlace de restablecimiento.",
      back: "Volver a iniciar sesión",
      remember: "¿Recuerdas tu contraseña?",
      signIn: "Inicia sesión",
    },
  },
  welcome: {
    terms: "Condiciones de uso",
    privacy: "Política de privacidad",
  },
  addEmail: {
    prompt: "Añade un correo electrónico para poder recuperar tu cuenta.",
    placeholder: "tu@ejemplo.com",
    save: "Guardar",
    later: "Más tarde",
    saved: "Revisa tu bandeja de entrada para confirmar tu correo.",
    taken: "Ese correo ya tiene una cuenta. Inicia sesión con él y vincula Apple en Ajustes.",
    error: "No se pudo guardar tu correo. Inténtalo de nuevo.",
    dismiss: "Cerrar",
  },
  sessionKeeping: {
    keyringSilent: "El llavero aún no ha respondido: tu sesión se guarda solo en memoria hasta que lo haga.",
    noKeyring:
      "No hay ningún llavero que proteja tu sesión: se guarda solo en memoria y tendrás que volver a iniciar sesión tras reiniciar.",
    keyringRefused:
      "El llavero se negó a proteger tu sesión: se guarda solo en memoria y tendrás que volver a iniciar sesión tras reiniciar.",
    noDataFolder:
      "No se puede escribir en la carpeta de datos del programa: tu sesión se guarda solo en memoria y tendrás que volver a iniciar sesión tras reiniciar.",
  },
};
